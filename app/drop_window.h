// The drop-window mode: the main window shrunk to 100 x 90 pixels (more on a denser screen) without menu,
// showing only the picture of the current mode and accepting drops; a double click brings the normal window
// back.
#pragma once

#include "platform/core/messages.h"
#include "resources/ids.h"

bool IsDropWindow();
POINT DropWindowSize();                // the window rectangle's width and height
void BecomeDropWindow(HWND hwnd);      // only from the normal window
void RestoreNormalWindow(HWND hwnd);   // only from the drop window
void SwitchDropWindowMode(HWND hwnd);  // the drop window's "S&witch Mode"
void PaintDropWindow(HWND hwnd);       // WM_PAINT while a drop window
void LimitDropWindowSize(MINMAXINFO* info);
void KeepDropWindowPosition(HWND hwnd);  // WM_MOVE while a drop window
