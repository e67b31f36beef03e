// The "datetime" dialog: the time of day of a scheduled receive or send run, for the current mode.
#pragma once

#include "platform/types.h"

constexpr unsigned LATER_DIALOG_HELP_CONTEXT = 40;

// Ends with 1 when a time was scheduled, 0 when the schedule was withdrawn or left as it was.
BOOL LATERDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog, modal and owned by the main window.
int ShowLaterDialog();
