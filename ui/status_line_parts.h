// What the status line's right part can say. Each part has its owner; what shows is chosen here
// alone, so that no owner paints over a more urgent one.
#pragma once

#include <string>

struct StatusLineParts {
    std::string message;    // the latest message or run summary, until the next action
    std::string selection;  // the selection count, with the focused entry's last reason
};

// The message while there is one, else the selection part.
std::string StatusLineText(const StatusLineParts& parts);

// "3 of 200 selected: Receive takes these", then the focused entry's last reason; the reason alone
// when nothing is selected.
std::string SelectionText(long selected, long count, bool sending, const std::string& focusedReason);
