/*
 * Flattens a menu model into the array FLTK expects, walking popups depth first and closing each
 * level with an empty item. Labels, items and selections are filled together: an item points at
 * its stored label, and the same pointer later finds the selection that describes it. Picking a
 * command posts a message to the window held in the owning widget's user data.
 */
#include "platform/fltk/menu_items.h"

#include <FL/Enumerations.H>

#include <string_view>

#include "platform/core/user.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/text_encoding.h"
#include "platform/kernel/letter_case.h"

namespace {

constexpr int MENU_TEXT_SIZE = 256;

void post_command(Fl_Widget* bar, void* command) {
    HWND target = static_cast<HWND>(bar->user_data());
    PostMessage(target, WM_COMMAND, reinterpret_cast<uintptr_t>(command), 0);
}

void post_system_command(Fl_Widget* owner, void* command) {
    HWND target = static_cast<HWND>(owner->user_data());
    PostMessage(target, WM_SYSCOMMAND, reinterpret_cast<uintptr_t>(command), 0);
}

// The key named after a tab in an item's text, as "Del" or "Ctrl+A": FLTK's shortcut for it.
int shortcut_named(const std::string& name) {
    constexpr std::string_view CTRL = "Ctrl+";
    if (name == "Del") {
        return FL_Delete;
    }
    // Accepts exactly one character after the prefix: "Ctrl+A" becomes FL_CTRL with 'a'. Other
    // names give 0, meaning no shortcut.
    if (name.size() == CTRL.size() + 1 && name.compare(0, CTRL.size(), CTRL) == 0) {
        return FL_CTRL | static_cast<unsigned char>(lower_letter(name.back()));
    }
    return 0;
}

std::string item_text(HMENU menu, int position) {
    char text[MENU_TEXT_SIZE] = "";
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

// Rebuilding invalidates pointers from the previous build, so a widget showing these items must be
// given items() again.
void MenuItems::build(HMENU menu, bool systemMenu) {
    systemMenu_ = systemMenu;
    labels_.clear();
    items_.clear();
    selections_.clear();
    add_level(menu);
    items_.push_back(Fl_Menu_Item{});
}

const MenuSelection* MenuItems::selection_for(const char* text) const {
    for (const auto& [label, selection] : selections_) {
        // Compares addresses, not characters, so two items with the same text stay distinct.
        if (label == text) {
            return &selection;
        }
    }
    return nullptr;
}

// A File popup holding Open, followed by Help, yields File, Open, end, Help; build adds the last
// end.
void MenuItems::add_level(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        HMENU popup = GetSubMenu(menu, position);
        const std::string text = item_text(menu, position);
        const WORD system = systemMenu_ ? MF_SYSMENU : 0;
        if (popup) {
            // A popup is identified by its handle's index, where a command carries its number.
            add_item(text.c_str(), FL_SUBMENU, 0,
                     MenuSelection{index_from_handle(popup), static_cast<WORD>(MF_POPUP | system), menu});
            add_level(popup);
            items_.push_back(Fl_Menu_Item{});
        } else if (text.empty() && GetMenuItemID(menu, position) == 0) {
            // A separator divides the item before it from the next one.
            if (!items_.empty() && items_.back().text) {
                items_.back().flags |= FL_MENU_DIVIDER;
            }
        } else {
            const UINT command = GetMenuItemID(menu, position);
            add_item(text.c_str(), 0, command, MenuSelection{command, system, menu});
        }
    }
}

void MenuItems::add_item(const char* text, int flags, uintptr_t command, MenuSelection selection) {
    const std::string whole = text;
    const size_t tab = whole.find('\t');
    // The part after a tab is cut from the label and serves as the shortcut's name; without a tab
    // the whole text is kept.
    labels_.push_back(utf8_shown(whole.substr(0, tab).c_str()));
    Fl_Menu_Item item{};
    item.text = labels_.back().c_str();
    if (tab != std::string::npos) {
        item.shortcut_ = shortcut_named(whole.substr(tab + 1));
    }
    item.flags = flags;
    item.labeltype_ = PLAIN_LABEL;
    item.labelfont_ = dialog_font().face;
    item.labelsize_ = dialog_font().size;
    // Submenus get no callback, since opening one is no command.
    if (!(flags & FL_SUBMENU)) {
        item.callback_ = systemMenu_ ? post_system_command : post_command;
        item.user_data_ = reinterpret_cast<void*>(command);
    }
    items_.push_back(item);
    selections_.emplace_back(labels_.back().c_str(), selection);
}
