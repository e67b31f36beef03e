// The shapes of the declarative resources in resources/ and the look-ups the platform uses to find
// them by name. The tables themselves are data files in resources/.
#pragma once

#include "platform/types.h"

// A dialog template in dialog units, as a resource compiler would lay it out.
struct DialogControlTemplate {
    const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX"
    const char* text;       // nullptr for none
    int id;                 // -1 for controls that are never addressed
    DWORD style;            // WS_CHILD is added, and WS_VISIBLE unless the control is hidden
    int x, y, width, height;
    bool hidden = false;  // created invisible; the dialog procedure shows it
};

struct DialogTemplate {
    const char* name;  // matched without regard to case
    const char* caption;
    DWORD style;  // WS_VISIBLE makes a modeless dialog show at creation; modal dialogs always show
    int x, y, width, height;
    const char* fontName;
    int fontPoints;
    const DialogControlTemplate* controls;
    int controlCount;
};

// A menu template: a flat list of items in the order a resource compiler reads them; a popup's items
// follow it and end with an item carrying MENU_END.
constexpr UINT MENU_END = 0x80;
struct MenuItemTemplate {
    UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, and MENU_END on the last item of a level
    UINT id;
    const char* text;
};
struct MenuTemplate {
    const char* name;
    const MenuItemTemplate* items;
    int itemCount;
};

// Defined in resources/; names are matched without regard to case. nullptr when there is none.
const DialogTemplate* find_dialog_resource(const char* name);
const MenuTemplate* find_menu_resource(const char* name);
const char* const* find_bitmap_resource(const char* name);  // XPM data
const char* const* find_icon_resource(const char* name);    // XPM data
const char* find_string_resource(UINT id);
