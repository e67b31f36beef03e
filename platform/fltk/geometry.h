// Where windows of the model go on the display. A top-level window becomes an FLTK window the size
// of its client area, with the menu bar (if it has a menu) above the client area inside it; the
// window manager draws the frame. Every child widget sits in its top-level's FLTK window.
#pragma once

#include "platform/types.h"

struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};

HWND top_level_of(HWND hwnd);
int menu_bar_height(HWND top);  // 0 without a menu

// Screen coordinates of the FLTK window of a top-level window.
Box top_window_box(HWND top);
// The window rectangle that a top-level FLTK window at `box` stands for.
RECT window_rect_for(HWND top, const Box& box);
// A child window's box in its top-level FLTK window's coordinates.
Box child_box(HWND child);
// Its client area there (inside a border).
Box child_client_box(HWND child);
// How far a child may grow to the right without reaching a sibling beside it or leaving a frame
// that holds it or its parent's client area: room for a text the display's font makes wider.
int room_to_right(HWND child);
