// The picture buttons of the toolbar, with their pressed look, and the pictures of the drop window.
#pragma once

#include "platform/core/messages.h"

// Draws one toolbar button; 0 for a window that is no toolbar button and for actions it ignores.
int DrawToolbarButton(const DRAWITEMSTRUCT* item);
// The mouse is over `pointed` (WM_SETCURSOR): a toolbar button's help shows in the status line
// while the mouse is on it, and goes when it leaves for anything else.
void ShowPointedButtonHelp(HWND pointed);
// A button's picture, moved right and down by `shift` of its pixels and cut where it leaves the
// button, inside a black frame when `frame` is set. Pictures grow with the screen's density.
void DrawButtonBitmap(HDC dc, HBITMAP bitmap, int shift, bool frame);
// The whole picture with its top-left at the window pixel (x, y).
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
