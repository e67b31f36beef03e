// Views of the standard controls as FLTK widgets. Each one shows its model and reports the user's
// input through the entry points of controls.h, posted with post_user_action.
#pragma once

#include <memory>

#include "platform/fltk/view.h"

std::unique_ptr<WindowView> make_button_view(HWND hwnd, ViewKind kind);  // push, check, radio, group
std::unique_ptr<WindowView> make_edit_view(HWND hwnd);
std::unique_ptr<WindowView> make_static_view(HWND hwnd, ViewKind kind);  // text, frame, icon
std::unique_ptr<WindowView> make_list_box_view(HWND hwnd);
std::unique_ptr<WindowView> make_combo_box_view(HWND hwnd, ViewKind kind);  // with or without an edit part
std::unique_ptr<WindowView> make_spin_view(HWND hwnd);                      // a scroll bar's two arrows

// A key pressed on a list box, plain or owner-drawn: the keys a list takes are posted to its model
// and true comes back; the others are left to the window.
bool post_list_key(HWND list);
