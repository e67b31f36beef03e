// The thirteen child windows of the main window and their layout.
#pragma once

#include "platform/types.h"
#include "resources/ids.h"
#include "windows/main_windows.h"

extern HWND topPanel;
extern HWND columnHeader;

void CreateChildWindows(HWND mainWindow, HINSTANCE instance, bool visible);
void LayoutChildren(HWND mainWindow);
void RestorePanelProcedures();  // at WM_DESTROY: the panels get their own procedures back
