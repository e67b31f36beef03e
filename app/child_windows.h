// The thirteen child windows of the main window and their layout.
#pragma once

#include "platform/types.h"
#include "windows/main_windows.h"

constexpr int QUEUE_LIST_ID = 14;
constexpr int MODE_LIST_ID = 1110;

extern HWND topPanel;
extern HWND columnHeader;

void CreateChildWindows(HWND mainWindow, HINSTANCE instance, bool visible);
void LayoutChildren(HWND mainWindow);
void RestorePanelProcedures();  // at WM_DESTROY: the panels get their own procedures back
