// The thirteen child windows of the main window and their layout.
#pragma once

#include "platform/types.h"

constexpr int CHILD_WINDOW_COUNT = 13;
constexpr int QUEUE_LIST_ID = 14;
constexpr int MODE_LIST_ID = 1110;

// In creation order: top panel, status line, column header, mode list, queue list, eight buttons.
extern HWND childWindows[CHILD_WINDOW_COUNT];
extern HWND topPanel;
extern HWND columnHeader;

void CreateChildWindows(HWND mainWindow, HINSTANCE instance, bool visible);
void LayoutChildren(HWND mainWindow);
void RestorePanelProcedures();  // at WM_DESTROY: the panels get their own procedures back
