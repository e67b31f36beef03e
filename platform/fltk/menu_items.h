// The FLTK items of a menu bar, built from a menu model: popups become submenus, separators
// dividers, and each command item posts WM_COMMAND with its number to the window.
#pragma once

#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <string>
#include <vector>

#include "platform/types.h"

// What WM_MENUSELECT says of a highlighted item: its command, or its popup's handle.
struct MenuSelection {
    WPARAM item;
    WORD flags;
    HMENU menu;
};

class MenuItems {
  public:
    // The items hold pointers into this object. The menu bar's user data is the window that gets
    // the commands; the items of a system menu post WM_SYSCOMMAND to it.
    void build(HMENU menu, bool systemMenu = false);
    const Fl_Menu_Item* items() const { return items_.data(); }
    // The item whose label is `text` (the label itself, not a copy of it).
    const MenuSelection* selection_for(const char* text) const;

  private:
    void add_level(HMENU menu);
    void add_item(const char* text, int flags, uintptr_t command, MenuSelection selection);

    bool systemMenu_ = false;
    std::deque<std::string> labels_;
    std::vector<Fl_Menu_Item> items_;
    std::vector<std::pair<const char*, MenuSelection>> selections_;
};
