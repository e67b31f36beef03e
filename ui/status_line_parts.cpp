/*
 * Builds the right-hand text of the status line purely from its arguments, keeping no state.
 */
#include "ui/status_line_parts.h"

std::string StatusLineText(const StatusLineParts& parts) {
    return parts.message.empty() ? parts.selection : parts.message;
}

std::string SelectionText(long selected, long count, bool sending, const std::string& focusedReason) {
    std::string text;
    // With 0 selected the count is left out, and with an empty reason too the result is empty.
    if (selected > 0) {
        text = std::to_string(selected) + " of " + std::to_string(count) +
               " selected: " + (sending ? "Send" : "Receive") + " takes these";
    }
    if (focusedReason.empty()) {
        return text;
    }
    return text.empty() ? "Last: " + focusedReason : text + ". Last: " + focusedReason;
}
