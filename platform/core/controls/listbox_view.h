// What a list box shows of its model: rows from the top index, owner drawing and scrolling. An
// owner-drawn list redraws a changed item at once, as the original platform does; a plain list is
// invalidated for the backend that mirrors it.
#pragma once

#include <vector>

#include "platform/core/controls/control_models.h"

inline ListBoxModel* listbox_model(HWND hwnd) {
    return control_model<ListBoxModel>(hwnd);
}

// The part of the client area that shows rows: the client less the scroll bars that show. A bar
// shows when its style asks for it and the rows or the extent do not fit beside the other bar.
struct ListBoxViewArea {
    int width;
    int height;
    bool vertical;
    bool horizontal;
};
ListBoxViewArea listbox_view_area(HWND hwnd, const ListBoxModel& model);
int listbox_page_rows(HWND hwnd, const ListBoxModel& model);  // whole rows in view, at least one

RECT listbox_item_rect(HWND hwnd, const ListBoxModel& model, int index);
void paint_listbox(HWND hwnd);

// The drawing functions send messages to the parent, which may change the list; each takes the
// model afresh.
void show_item_change(HWND hwnd, int index, UINT action);
void show_selection_changes(HWND hwnd, const std::vector<int>& indices);
void show_focus_change(HWND hwnd);

void scroll_listbox_to(HWND hwnd, int top);  // kept within the items
// The focus rectangle moves to `index`, which is scrolled into view.
void move_caret(HWND hwnd, int index);
