/*
 * Converts between the model's window rectangles and the boxes that FLTK is given. Both directions
 * rest on the screen origin of a top-level window's client area, found by adding the frame insets
 * to the window's rectangle. Those insets count the menu bar, while the FLTK window holds the bar
 * itself, so the bar's height is taken off or added back at each crossing. Child boxes are
 * measured from the same origin and pushed down by the bar. Nothing is kept between calls.
 */
#include "platform/fltk/geometry.h"

#include <algorithm>

#include "platform/core/user.h"
#include "platform/core/window_internal.h"

namespace {

// The screen position of a top-level window's client area.
POINT client_origin(HWND top) {
    const Window* window = find_window(top);
    if (!window) {
        return POINT{0, 0};
    }
    const RECT insets = nonclient_insets(*window);
    return POINT{window->rect.left + insets.left, window->rect.top + insets.top};
}

}  // namespace

// Climbs only while the window has WS_CHILD and its parent still exists, so a window without that
// style is its own top level even if it has a parent. An unknown handle comes back unchanged.
HWND top_level_of(HWND hwnd) {
    const Window* window = find_window(hwnd);
    while (window && (window->style & WS_CHILD) && find_window(window->parent)) {
        hwnd = window->parent;
        window = find_window(hwnd);
    }
    return hwnd;
}

int menu_bar_height(HWND top) {
    // The core counts this much for the menu bar in the window's frame; the FLTK menu bar takes the same.
    return GetMenu(top) ? menu_bar_height_on_screen() : 0;
}

Box top_window_box(HWND top) {
    RECT client;
    GetClientRect(top, &client);
    const POINT origin = client_origin(top);
    const int menu = menu_bar_height(top);
    return Box{origin.x, origin.y - menu, client.right, client.bottom + menu};
}

// The inverse of top_window_box. With a top inset of 42, 20 of it menu, a window at y 100 has its
// FLTK box at 100 + 42 - 20 = 122, and here 122 + 20 - 42 gives 100 again.
RECT window_rect_for(HWND top, const Box& box) {
    const Window* window = find_window(top);
    if (!window) {
        return RECT{box.x, box.y, box.x + box.w, box.y + box.h};
    }
    const RECT insets = nonclient_insets(*window);
    // The core's insets count the menu bar, which the FLTK window holds itself.
    const int menu = menu_bar_height(top);
    const int left = box.x - insets.left;
    const int top_edge = box.y + menu - insets.top;
    return RECT{left, top_edge, box.x + box.w + insets.right, box.y + box.h + insets.bottom};
}

Box child_box(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    const HWND top = top_level_of(child);
    const POINT origin = client_origin(top);
    return Box{rect.left - origin.x, rect.top - origin.y + menu_bar_height(top), rect.right - rect.left,
               rect.bottom - rect.top};
}

Box child_client_box(HWND child) {
    const Box outer = child_box(child);
    const Window* window = find_window(child);
    if (!window) {
        return outer;
    }
    const RECT insets = nonclient_insets(*window);
    return Box{outer.x + insets.left, outer.y + insets.top, outer.w - insets.left - insets.right,
               outer.h - insets.top - insets.bottom};
}

int room_to_right(HWND child) {
    const Window* window = find_window(child);
    const Window* parent = window ? find_window(window->parent) : nullptr;
    if (!parent) {
        return 0;
    }
    // The sibling rectangles are compared with this client width, so all of them count from the
    // parent's client area. With a width of 200, an own right edge of 80 and a neighbour starting
    // at 120, the limit falls from 198 to 118 and the room is 38.
    RECT client;
    GetClientRect(window->parent, &client);
    const RECT& own = window->rect;
    constexpr int GAP = 2;
    int limit = client.right - GAP;
    for (HWND sibling : parent->children) {
        const Window* other = find_window(sibling);
        if (!other || sibling == child || !(other->style & WS_VISIBLE)) {
            continue;
        }
        const RECT& r = other->rect;
        const bool besideVertically = r.top < own.bottom && r.bottom > own.top;
        // A sibling that encloses the child, such as a group frame, limits it by its own right
        // edge. This is tested first because such a frame also overlaps the child vertically.
        const bool holds =
            r.left <= own.left && r.right >= own.right && r.top <= own.top && r.bottom >= own.bottom;
        if (holds) {
            limit = std::min(limit, static_cast<int>(r.right) - GAP);
        } else if (besideVertically && r.left >= own.right) {
            limit = std::min(limit, static_cast<int>(r.left) - GAP);
        }
    }
    return std::max(0, limit - static_cast<int>(own.right));
}
