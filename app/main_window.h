// The main window and the child windows the rest of the system addresses.
#pragma once

#include "platform/core/messages.h"
#include "resources/ids.h"
#include "windows/main_windows.h"

constexpr const char* MAIN_CLASS_NAME = "myprog";
constexpr const char* PROGRAM_TITLE = "Quorbel";

struct MainWindowState {
    POINT savedWindowPos{0, 0};
    HMENU menu = nullptr;  // kept while the drop window has none on it
    RECT clientRect{0, 0, 0, 0};
};
extern MainWindowState mainWindowState;

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Start-up and shutdown handlers of the main window.
LRESULT OnCreate(HWND hwnd, const CREATESTRUCT* create);
void OnClose(HWND hwnd);
BOOL OnQueryEndSession(HWND hwnd);
void OnDestroy(HWND hwnd);
// The main window's commands; false for a command the window leaves to DefWindowProc.
bool OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
void AppendDropWindowSystemMenu(HWND hwnd);
void OnDropFiles(HDROP drop);
