// Device contexts: their table, the selection of objects and the attributes that drawing reads.
#include <utility>

#include "platform/gdi/gdi_state.h"
#include "platform/gdi/window_store.h"
#include "platform/kernel/handle_table.h"

namespace {

HandleTable<DeviceContext>& contexts() {
    static HandleTable<DeviceContext> table(1, UINTPTR_MAX);
    return table;
}

// LineTo and Rectangle use the selected pen and brush without a null test, so a new DC has to
// start with real objects in these slots. The bitmap slot is left to CreateCompatibleDC.
DeviceContext fresh_dc() {
    DeviceContext dc;
    dc.brush = GetStockObject(WHITE_BRUSH);
    dc.pen = GetStockObject(BLACK_PEN);
    dc.font = GetStockObject(SYSTEM_FONT);
    return dc;
}

void change_selections(HGDIOBJ handle, int change) {
    if (GdiObject* object = find_object(handle)) {
        object->selections += change;
    }
}

// Counts each of the four selections once, and remove_dc takes the same four back. With
// SelectObject moving counts between objects, an object's count stays the number of DC slots that
// hold it, which slot_for relies on for bitmaps.
HDC add_dc(DeviceContext dc) {
    for (HGDIOBJ selected : {dc.brush, dc.pen, dc.font, dc.bitmap}) {
        change_selections(selected, 1);
    }
    return handle_from_index<HDC>(contexts().add(dc));
}

// The handle must belong to a live DC, since the result of find_dc is used untested; both callers
// check first. The selections are given back before the table entry goes, because dc points to
// that entry.
void remove_dc(HDC handle) {
    const DeviceContext* dc = find_dc(handle);
    for (HGDIOBJ selected : {dc->brush, dc->pen, dc->font, dc->bitmap}) {
        change_selections(selected, -1);
    }
    contexts().remove(index_from_handle(handle));
}

HGDIOBJ* slot_for(DeviceContext& dc, const GdiObject& object) {
    switch (object.kind) {
        case ObjectKind::Brush:
            return &dc.brush;
        case ObjectKind::Pen:
            return &dc.pen;
        case ObjectKind::Font:
            return &dc.font;
        case ObjectKind::Bitmap:
            // A bitmap can be selected into one memory DC at a time, and never into a window DC; the
            // stock bitmap that fresh memory DCs hold is shared.
            return dc.memory && (object.stock || object.selections == 0) ? &dc.bitmap : nullptr;
    }
    return nullptr;
}

}  // namespace

DeviceContext* find_dc(HDC dc) {
    return contexts().find(index_from_handle(dc));
}

// A memory DC draws into the pixels of its selected bitmap, a window DC into the surface of its
// window's store. nullptr means that there is nowhere to draw; the drawing functions then skip the
// pixels but still succeed.
PixelSurface* dc_surface(const DeviceContext& dc) {
    if (dc.memory) {
        GdiObject* bitmap = find_object(dc.bitmap);
        return bitmap ? &bitmap->pixels : nullptr;
    }
    WindowStore* store = find_window_store(dc.window);
    return store ? &store->surface : nullptr;
}

// Drawing in a memory DC leaves no record; it shows up only when a blit to a window DC records its
// bitmap.
void record_drawing(const DeviceContext& dc, DrawRecord record) {
    if (WindowStore* store = dc.memory ? nullptr : find_window_store(dc.window)) {
        store->add(std::move(record));
    }
}

const LOGFONT& dc_font(const DeviceContext& dc) {
    const GdiObject* font = find_object(dc.font);
    return font ? font->font : find_object(GetStockObject(SYSTEM_FONT))->font;
}

HDC gdi_window_dc(HWND hwnd, int clientWidth, int clientHeight) {
    if (hwnd) {
        open_window_store(hwnd, clientWidth, clientHeight);
    }
    DeviceContext dc = fresh_dc();
    dc.window = hwnd;
    return add_dc(dc);
}

// Window DCs end here and memory DCs in DeleteDC; each function leaves the other's kind alone.
void gdi_release_window_dc(HDC handle) {
    const DeviceContext* dc = find_dc(handle);
    if (dc && !dc->memory) {
        remove_dc(handle);
    }
}

// The given DC is only checked for existence, and null is accepted. None of its selections or
// attributes are carried over: the new DC starts from the stock objects and the shared default
// bitmap.
HDC CreateCompatibleDC(HDC handle) {
    if (handle && !find_dc(handle)) {
        return nullptr;
    }
    DeviceContext dc = fresh_dc();
    dc.memory = true;
    dc.bitmap = default_memory_bitmap();
    return add_dc(dc);
}

BOOL DeleteDC(HDC handle) {
    const DeviceContext* dc = find_dc(handle);
    if (!dc || !dc->memory) {
        return FALSE;
    }
    remove_dc(handle);
    return TRUE;
}

int gdi_live_dcs() {
    return contexts().size();
}

// The object's kind decides which slot changes. The return value is the object that was there
// before, so a caller can restore it with a second call; nullptr means that nothing was changed.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    DeviceContext* dc = find_dc(handle);
    GdiObject* object = find_object(objectHandle);
    if (!dc || !object) {
        return nullptr;
    }
    HGDIOBJ* slot = slot_for(*dc, *object);
    if (!slot) {
        return nullptr;
    }
    HGDIOBJ previous = *slot;
    // Selecting pen B over pen A takes one from A's count and adds one to B's. When the slot
    // already holds the object, the counts stay as they are.
    if (previous != objectHandle) {
        change_selections(previous, -1);
        object->selections += 1;
        *slot = objectHandle;
    }
    return previous;
}

namespace {

struct ScreenFacts {
    int width = 1024;
    int height = 768;
    int dotsPerInch = 96;
};

ScreenFacts& screen_facts() {
    static ScreenFacts facts;
    return facts;
}

}  // namespace

void gdi_set_screen(int width, int height, int dotsPerInch) {
    // The three values are taken together or not at all: one that is zero or negative keeps the
    // earlier screen, so the resolution and size stay positive.
    if (width > 0 && height > 0 && dotsPerInch > 0) {
        screen_facts() = ScreenFacts{width, height, dotsPerInch};
    }
}

int GetDeviceCaps(HDC, int index) {
    switch (index) {
        case HORZRES:
            return screen_facts().width;
        case VERTRES:
            return screen_facts().height;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return screen_facts().dotsPerInch;
        default:
            return 0;
    }
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return 0;
    }
    return std::exchange(dc->textColor, color);
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return 0;
    }
    return std::exchange(dc->bkColor, color);
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = find_dc(handle);
    // Zero reports failure here, so an unknown mode leaves the DC's mode as it was.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) {
        return 0;
    }
    return std::exchange(dc->bkMode, mode);
}

int GetMapMode(HDC handle) {
    const DeviceContext* dc = find_dc(handle);
    return dc ? dc->mapMode : 0;
}

int SetMapMode(HDC handle, int mode) {
    DeviceContext* dc = find_dc(handle);
    if (!dc || mode != MM_TEXT) {
        return 0;
    }
    return std::exchange(dc->mapMode, mode);
}

BOOL DPtoLP(HDC handle, POINT* points, int count) {
    // MM_TEXT is the only mode that SetMapMode accepts, and the points are left untouched. A null
    // array fails only when count is above zero.
    return find_dc(handle) && (points || count <= 0);
}
