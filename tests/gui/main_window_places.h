// Places in the main window, in its own coordinates: the menu bar takes the top 20 pixels, the
// client area's toolbar buttons are 64 wide from y 2, the mode list sits at y 56 and the work list
// runs from y 114 to the status line, 16 pixels above the bottom.
#pragma once

#include "tests/gui/gui_session.h"

constexpr int MENU_BAR_HEIGHT = 20;
constexpr int MENU_FILE_X = 15;
constexpr int MENU_EDIT_X = 95;
constexpr int MENU_Y = 10;
constexpr int FIRST_MENU_ITEM_Y = 30;
constexpr int TOOLBAR_Y = 45;
constexpr int NEW_BUTTON_X = 30;
constexpr int DELETE_BUTTON_X = 160;
constexpr int LOG_BUTTON_X = 290;
constexpr int RECEIVE_BUTTON_X = 352;
constexpr int MODE_LIST_X = 50;
constexpr int MODE_LIST_Y = 86;
constexpr int MODE_ROW_HEIGHT = 17;
constexpr int LIST_TOP = MENU_BAR_HEIGHT + 114;
constexpr int STATUS_LINE_HEIGHT = 16;
constexpr int SCROLL_BAR_WIDTH = 16;
constexpr int LIST_ROW_HEIGHT = 13;

inline int row_y(int row) {
    return LIST_TOP + row * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2;
}

// The text lines the work list shows, counted on the screen left of its scroll bar.
inline int shown_rows(const Desk& desk, const WindowBox& main) {
    return desk.dark_runs(main.x, main.y + LIST_TOP, main.w - SCROLL_BAR_WIDTH - 2,
                          main.h - LIST_TOP - STATUS_LINE_HEIGHT - SCROLL_BAR_WIDTH);
}
