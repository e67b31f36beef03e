// The main window and the child windows the rest of the system addresses: every private message
// goes to mainWindow, the work list is queueList.
#pragma once

#include "platform/types.h"

extern HINSTANCE appInstance;
extern HWND mainWindow;  // target of every private message
extern HWND queueList;   // the work list, control 14
extern HWND modeList;    // the mode combo box, control 1110
extern HWND modeButton;  // toolbar button carrying 2000 or 2003
extern HWND statusLine;
// The open modeless dialog (a run's progress window), whose keys every message loop hands it first.
extern HWND modelessDialog;

constexpr int CHILD_WINDOW_COUNT = 13;
// In creation order: top panel, status line, column header, mode list, queue list, eight buttons.
extern HWND childWindows[CHILD_WINDOW_COUNT];
