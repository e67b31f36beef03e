// The right part of the status line speaks about the work list: how many entries are selected,
// and so what Receive or Send takes, or a word about the last paste.
#pragma once

#include <string>

// Redraws when the selection or the list's length changed since it last showed them.
void ShowSelectionCount();
// Shown until the selection, the list's length or the focused entry's last reason changes.
void ShowListMessage(const std::string& text);
// The status line was painted over: draws again what was shown.
void PaintListStatus();
