// The tables behind the drawing API, shared by its source files. Not for the system's code.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/gdi/pixel_surface.h"

enum class ObjectKind { Brush, Pen, Font, Bitmap };

struct GdiObject {
    ObjectKind kind = ObjectKind::Brush;
    bool stock = false;
    int selections = 0;   // how many DCs have it selected
    COLORREF color = 0;   // brushes and pens
    bool hollow = false;  // null brushes and pens draw nothing
    int penWidth = 1;
    LOGFONT font{};
    PixelSurface pixels{};  // bitmaps
};

GdiObject* find_object(HGDIOBJ handle);
HGDIOBJ add_object(GdiObject object);
HBITMAP default_memory_bitmap();  // the 1 x 1 stock bitmap of a fresh memory DC

struct DeviceContext {
    bool memory = false;
    HWND window = nullptr;  // window DCs; none for the screen
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;  // memory DCs
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT position{0, 0};
    int mapMode = MM_TEXT;
};

DeviceContext* find_dc(HDC dc);
PixelSurface* dc_surface(const DeviceContext& dc);                // nullptr when it draws nowhere
void record_drawing(const DeviceContext& dc, DrawRecord record);  // kept for window DCs only
const LOGFONT& dc_font(const DeviceContext& dc);
