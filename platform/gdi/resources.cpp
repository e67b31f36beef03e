// Pictures, icons, cursors and strings from the tables in resources/.
#include <algorithm>
#include <cstring>

#include "platform/core/resource_types.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/xpm.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/letter_case.h"

namespace {

// Loaded icons are numbered from the next value up, so DestroyIcon and gdi_icon_surface can tell
// the built-in icon by its handle alone.
constexpr uintptr_t APPLICATION_ICON = 1;
constexpr int ICON_SIDE = 32;
constexpr uintptr_t ARROW_CURSOR = 32512;
constexpr uintptr_t WAIT_CURSOR = 32514;

// The built-in application icon: a small window with a title bar.
PixelSurface application_picture() {
    // Right and bottom edges are exclusive, and the fills rely on their order. The black box is 28
    // x 24; the white one, a pixel smaller on each side, leaves a black border; the navy bar then
    // covers rows 5 to 9 of the white.
    PixelSurface picture(ICON_SIDE, ICON_SIDE, TRANSPARENT_PIXEL);
    picture.fill(RECT{2, 4, 30, 28}, opaque_pixel(RGB(0, 0, 0)));
    picture.fill(RECT{3, 5, 29, 27}, opaque_pixel(RGB(255, 255, 255)));
    picture.fill(RECT{3, 5, 29, 10}, opaque_pixel(RGB(0, 0, 128)));
    return picture;
}

HandleTable<PixelSurface>& loaded_icons() {
    static HandleTable<PixelSurface> table(APPLICATION_ICON + 1, UINTPTR_MAX);
    return table;
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE, const char* name) {
    const char* const* data = name ? find_bitmap_resource(name) : nullptr;
    // A bitmap has no transparency: "None" reads as the window colour.
    std::optional<PixelSurface> picture =
        data ? parse_xpm(data, opaque_pixel(GetSysColor(COLOR_WINDOW))) : std::nullopt;
    // An unknown name and a picture that does not parse end the same way, with no object added.
    if (!picture) {
        return nullptr;
    }
    return add_object(GdiObject{.kind = ObjectKind::Bitmap, .pixels = std::move(*picture)});
}

const PixelSurface* gdi_bitmap_surface(HBITMAP bitmap) {
    const GdiObject* object = find_object(bitmap);
    return object && object->kind == ObjectKind::Bitmap ? &object->pixels : nullptr;
}

// The built-in name is compared before the resource table is searched, so a resource of that name
// would not be reached. A successful load of another name adds a new picture to the table, even
// when the name was loaded before; DestroyIcon takes it out.
HICON LoadIcon(HINSTANCE, const char* name) {
    if (!name) {
        return nullptr;
    }
    if (equal_ignoring_case(name, IDI_APPLICATION)) {
        return handle_from_index<HICON>(APPLICATION_ICON);
    }
    const char* const* data = find_icon_resource(name);
    std::optional<PixelSurface> picture = data ? parse_xpm(data, TRANSPARENT_PIXEL) : std::nullopt;
    return picture ? handle_from_index<HICON>(loaded_icons().add(std::move(*picture))) : nullptr;
}

BOOL DestroyIcon(HICON icon) {
    // The built-in icon is not in the table, so destroying it succeeds without removing anything.
    return index_from_handle(icon) == APPLICATION_ICON || loaded_icons().remove(index_from_handle(icon));
}

int gdi_live_icons() {
    return loaded_icons().size();
}

const PixelSurface* gdi_icon_surface(HICON icon) {
    // Drawn once, on the first call; later calls share the same picture.
    static const PixelSurface application = application_picture();
    const uintptr_t value = index_from_handle(icon);
    return value == APPLICATION_ICON ? &application : loaded_icons().find(value);
}

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    if (name && equal_ignoring_case(name, IDC_ARROW)) {
        return handle_from_index<HCURSOR>(ARROW_CURSOR);
    }
    if (name && equal_ignoring_case(name, IDC_WAIT)) {
        return handle_from_index<HCURSOR>(WAIT_CURSOR);
    }
    return nullptr;
}

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    const char* text = find_string_resource(id);
    // One byte is kept for the terminator: "Hello" with a size of 4 stores "Hel" and returns 3. An
    // unknown id stores an empty string and returns 0, as does a size of 1.
    const size_t count = text ? std::min(std::strlen(text), static_cast<size_t>(size) - 1) : 0;
    std::memcpy(buffer, text ? text : "", count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
