// The NEW dialog: a URL to download (receive variant) or the target URL of uploads (send variant).
#pragma once

#include <string>

constexpr unsigned NEW_DIALOG_HELP_CONTEXT = 20;

// The last target URL confirmed in the send variant, always ending in '/'.
extern std::string targetUrl;

// Opens the dialog owned by the main window: the receive variant when the list is in receive mode
// and the New command opens it, the send variant otherwise. 1 when OK was accepted, 0 when cancelled.
int ShowNewDialog(bool openedByNewCommand);
