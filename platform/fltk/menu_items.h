// The FLTK items of a menu bar, built from a menu model: popups become submenus, separators
// dividers, and each command item posts WM_COMMAND with its number to the window.
#pragma once

#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <string>
#include <vector>

#include "platform/types.h"

class MenuItems {
  public:
    // The items hold pointers into this object. The menu bar's user data is the window that gets
    // the commands.
    void build(HMENU menu);
    const Fl_Menu_Item* items() const { return items_.data(); }

  private:
    void add_level(HMENU menu);
    void add_item(const char* text, int flags, uintptr_t command);

    std::deque<std::string> labels_;
    std::vector<Fl_Menu_Item> items_;
};
