// The main window's layout and pictures are drawn in pixels of a 96 dots-per-inch screen; a denser
// screen shows them as large to the eye, as the dialogs and fonts already are.
#pragma once

int ScreenPixels(int standardPixels);
int StandardPixels(int screenPixels);
// Pictures grow by whole multiples only, so every pixel stays a sharp square.
int PictureZoom();
