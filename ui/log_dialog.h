// The log window: the download log "DOWNLOG" in receive mode, the upload log "UPLOADLOG" in send
// mode, both with LOGDLGFUNC.
#pragma once

#include "platform/types.h"

constexpr unsigned LOG_DIALOG_HELP_CONTEXT = 50;

BOOL LOGDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the file of line `index` of the dialog's list with the program for its type, after moving
// it from the download directory into a folder named after it; the file goes back when nothing
// could be started.
void ExecuteLoggedFile(HWND dialog, int index);

// The Show Log command: the log of the current mode as a modal dialog owned by the main window.
int ShowLogDialog();
