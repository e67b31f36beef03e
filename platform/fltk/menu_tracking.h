// An open menu, as the user moves through it: each newly highlighted item reaches the window as
// WM_MENUSELECT, and the closing of the menu as WM_MENUSELECT with flags 0xFFFF and no menu. FLTK
// runs its own loop while a menu is open; the core's messages are dispatched from inside it, so
// the status line shows the help text and transfers go on.
#pragma once

#include <functional>

#include "platform/fltk/menu_items.h"

// Runs `open` (which returns when the menu has closed) with `items` tracked for `owner`.
void track_menu(HWND owner, const MenuItems& items, const std::function<void()>& open);
// Pops up a menu at a point of the screen and tracks it; a choice posts WM_SYSCOMMAND for the system
// menu, else WM_COMMAND. Called from the core's loop, as TrackPopupMenu is.
void track_popup(HWND owner, HMENU menu, bool systemMenu, int screenX, int screenY);
// Pops up the window's system menu at a point of the screen and tracks it; a choice posts
// WM_SYSCOMMAND. Called from the core's loop, as TrackPopupMenu is.
void track_system_menu(HWND owner, int screenX, int screenY);
// While a menu is open: `pump` runs the core's pending messages and brings the display up to date.
void set_menu_pump(std::function<void()> pump);
