// What the windowing core, a display backend and tests see of the drawing layer: DCs on window
// backing stores, the record of what each window drew, and the pixels of windows, bitmaps and icons.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_surface.h"

// A window's backing store lives from its first DC until the window is forgotten, white at first;
// its size follows the client size passed in, keeping what both sizes share. A DC for no window (the
// screen) measures text but draws nowhere.
HDC gdi_window_dc(HWND hwnd, int clientWidth, int clientHeight);
void gdi_release_window_dc(HDC dc);
void gdi_forget_window(HWND hwnd);  // the window is destroyed: drop its store and records

// The screen as GetDeviceCaps tells it: 1024 x 768 at 96 dots per inch until a display backend
// knows better. Fonts of a point size and dialog units scale with the dots per inch.
void gdi_set_screen(int width, int height, int dotsPerInch);

enum class DrawKind { FillRect, FrameRect, FocusRect, Rectangle, Line, Text, TabbedText, BitBlt };

// One drawing call on a window DC. Only the fields that the kind uses are set.
struct DrawRecord {
    DrawKind kind;
    RECT rect{};             // a line runs from (left, top) to (right, bottom); text: position and extent
    COLORREF color = 0;      // brush of fills and frames, pen of lines and outlines, text colour
    COLORREF backColor = 0;  // text background; the brush of a Rectangle
    int bkMode = 0;          // text
    HBRUSH brush = nullptr;
    bool filled = false;  // fills and rectangles: the brush painted (it may be deleted by now)
    HPEN pen = nullptr;
    HFONT font = nullptr;
    std::string text{};
    std::vector<int> tabStops{};  // tabbed text: the stops as given, and where each piece between
    int tabOrigin = 0;            // tabs starts
    std::vector<int> pieceX{};
    HBITMAP bitmap = nullptr;  // BitBlt: the bitmap selected into the source DC, if it is a memory DC
    POINT source{};
};

// The latest records of a window: past 8192, the older half is dropped, so a window that repaints
// for hours stays bounded.
const std::vector<DrawRecord>& gdi_recorded_ops(HWND hwnd);
void gdi_clear_recorded_ops(HWND hwnd);

// nullptr when there is none.
const PixelSurface* gdi_window_surface(HWND hwnd);
const PixelSurface* gdi_bitmap_surface(HBITMAP bitmap);
const PixelSurface* gdi_icon_surface(HICON icon);
