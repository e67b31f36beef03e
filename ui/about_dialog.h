// The About box "ABOUT": the program's name and version and three facts of the running system.
#pragma once

#include "platform/types.h"

BOOL ABOUTDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The About command: the box, modal and owned by the main window. Always 0.
int ShowAboutDialog();
