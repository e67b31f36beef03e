// Brushes, pens, fonts and bitmaps in one handle space. Stock objects sit under fixed small
// handles (the stock index plus one); created objects get numbers that are never handed out twice.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/gdi_state.h"
#include "platform/kernel/handle_table.h"

namespace {

// Handle values fall into three ranges that must not overlap: 1 to STOCK_COUNT for stock objects,
// STOCK_COUNT + 1 for the default bitmap, and 0x100 upward for created objects. New stock indexes
// must keep the bitmap's handle below FIRST_CREATED.
constexpr uintptr_t FIRST_CREATED = 0x100;
constexpr int STOCK_COUNT = SYSTEM_FONT + 1;
constexpr uintptr_t DEFAULT_BITMAP_HANDLE = STOCK_COUNT + 1;
constexpr int MAX_PEN_WIDTH = 255;

GdiObject stock_brush(COLORREF color, bool hollow = false) {
    return GdiObject{.kind = ObjectKind::Brush, .stock = true, .color = color, .hollow = hollow};
}

GdiObject stock_pen(COLORREF color, bool hollow = false) {
    return GdiObject{.kind = ObjectKind::Pen, .stock = true, .color = color, .hollow = hollow};
}

GdiObject system_font() {
    GdiObject font{.kind = ObjectKind::Font, .stock = true};
    font.font.lfHeight = 16;
    font.font.lfWeight = FW_BOLD;
    std::strcpy(font.font.lfFaceName, "System");
    return font;
}

struct StockObjects {
    std::array<GdiObject, STOCK_COUNT> objects;
    // An index that no put() fills stays false here. Its slot holds a default GdiObject, which
    // would otherwise pass for a solid black brush.
    std::array<bool, STOCK_COUNT> present{};
    // One opaque black pixel. It sits outside the array because it has no stock index, so
    // GetStockObject cannot hand it out.
    GdiObject defaultBitmap{
        .kind = ObjectKind::Bitmap, .stock = true, .pixels = PixelSurface(1, 1, 0xFF000000u)};

    StockObjects() {
        put(WHITE_BRUSH, stock_brush(RGB(255, 255, 255)));
        put(LTGRAY_BRUSH, stock_brush(RGB(192, 192, 192)));
        put(GRAY_BRUSH, stock_brush(RGB(128, 128, 128)));
        put(DKGRAY_BRUSH, stock_brush(RGB(64, 64, 64)));
        put(BLACK_BRUSH, stock_brush(RGB(0, 0, 0)));
        put(NULL_BRUSH, stock_brush(0, true));
        put(WHITE_PEN, stock_pen(RGB(255, 255, 255)));
        put(BLACK_PEN, stock_pen(RGB(0, 0, 0)));
        put(NULL_PEN, stock_pen(0, true));
        put(SYSTEM_FONT, system_font());
    }
    // The index is not checked, so it must lie in 0 to STOCK_COUNT - 1.
    void put(int index, GdiObject object) {
        objects[index] = std::move(object);
        present[index] = true;
    }
};

// Built on the first call, so it is ready even for static initialisers in other source files.
StockObjects& stock() {
    static StockObjects objects;
    return objects;
}

HandleTable<GdiObject>& created() {
    static HandleTable<GdiObject> table(FIRST_CREATED, UINTPTR_MAX);
    return table;
}

}  // namespace

// Picks the table by the range the handle value falls in. The kind is not checked, so a caller
// that needs a certain kind compares it itself, as GetObject does.
GdiObject* find_object(HGDIOBJ handle) {
    const uintptr_t value = index_from_handle(handle);
    if (value == DEFAULT_BITMAP_HANDLE) {
        return &stock().defaultBitmap;
    }
    if (value >= 1 && value <= STOCK_COUNT) {
        return stock().present[value - 1] ? &stock().objects[value - 1] : nullptr;
    }
    return created().find(value);
}

HGDIOBJ add_object(GdiObject object) {
    return handle_from_index<HGDIOBJ>(created().add(std::move(object)));
}

HBITMAP default_memory_bitmap() {
    return handle_from_index<HBITMAP>(DEFAULT_BITMAP_HANDLE);
}

HGDIOBJ GetStockObject(int index) {
    // The range tests come first because they guard the array access. The handle is the index plus
    // one, which keeps index 0 apart from the null handle.
    if (index < 0 || index >= STOCK_COUNT || !stock().present[index]) {
        return nullptr;
    }
    return handle_from_index<HGDIOBJ>(index + 1);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return add_object(GdiObject{.kind = ObjectKind::Brush, .color = color});
}

// The width is held to 1 to 255: a width of 0 gives 1 and 300 gives 255. PS_NULL makes a hollow
// pen, whatever its colour.
HPEN CreatePen(int style, int width, COLORREF color) {
    return add_object(GdiObject{.kind = ObjectKind::Pen,
                                .color = color,
                                .hollow = style == PS_NULL,
                                .penWidth = std::clamp(width, 1, MAX_PEN_WIDTH)});
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) {
        return nullptr;
    }
    GdiObject object{.kind = ObjectKind::Font, .font = *font};
    // The caller's name may fill the whole array without a terminator; ending it here lets later
    // code read it as a C string.
    object.font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return add_object(std::move(object));
}

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    if (!object) {
        return FALSE;
    }
    // Stock objects are shared, so deleting one reports success but leaves it in place.
    if (object->stock) {
        return TRUE;
    }
    // Deleting a selected object would leave the DC drawing with nothing.
    if (object->selections > 0) {
        return FALSE;
    }
    created().remove(index_from_handle(handle));
    return TRUE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    const GdiObject* object = find_object(handle);
    if (!object || object->kind != ObjectKind::Bitmap || !buffer || size <= 0) {
        return 0;
    }
    const BITMAP bitmap{.bmType = 0,
                        .bmWidth = object->pixels.width(),
                        .bmHeight = object->pixels.height(),
                        .bmWidthBytes = object->pixels.width() * 4,
                        .bmPlanes = 1,
                        .bmBitsPixel = 32,
                        .bmBits = nullptr};
    // A smaller buffer gets just the leading bytes of the structure, and the return value says how
    // many were written.
    const int count = std::min(size, static_cast<int>(sizeof bitmap));
    std::memcpy(buffer, &bitmap, count);
    return count;
}

int gdi_live_objects() {
    return created().size();
}
