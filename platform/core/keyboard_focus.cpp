/*
 * Chooses which child of a window gets the keyboard and moves the focus there with SetFocus.
 * tab_items builds the list of reachable children anew on each call, so controls shown, hidden or
 * disabled in the meantime are taken into account. user_tab steps through that list;
 * first_input_control uses it only when no usable child takes typing.
 */
#include "platform/core/keyboard_focus.h"

#include <string>
#include <vector>

#include "platform/core/user.h"
#include "platform/core/window_internal.h"

namespace {

bool usable(const Window& window) {
    return (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED);
}

bool takes_typing(const Window& window) {
    const std::string& name = window.windowClass->name;
    return name == "EDIT" || name == "COMBOBOX" || name == "LISTBOX";
}

bool is_tab_item(const Window& top, const Window& control) {
    if (!usable(control)) {
        return false;
    }
    return top.dialog ? (control.style & WS_TABSTOP) != 0 : takes_typing(control);
}

std::vector<HWND> tab_items(HWND top) {
    std::vector<HWND> items;
    const Window* window = find_window(top);
    for (HWND child : window ? window->children : std::vector<HWND>{}) {
        if (const Window* control = find_window(child); control && is_tab_item(*window, *control)) {
            items.push_back(child);
        }
    }
    return items;
}

}  // namespace

HWND first_input_control(HWND dialog) {
    const Window* window = find_window(dialog);
    if (!window) {
        return nullptr;
    }
    for (HWND child : window->children) {
        if (const Window* control = find_window(child);
            control && usable(*control) && takes_typing(*control)) {
            return child;
        }
    }
    const std::vector<HWND> stops = tab_items(dialog);
    return stops.empty() ? nullptr : stops.front();
}

void user_tab(HWND top, bool backwards) {
    const std::vector<HWND> items = tab_items(top);
    if (items.empty()) {
        return;
    }
    const int count = static_cast<int>(items.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (items[static_cast<size_t>(i)] == GetFocus()) {
            at = i;
        }
    }
    // Adding count - 1 steps back without a negative remainder: with three items, Shift+Tab from 0
    // gives (0 + 2) % 3 = 2. If no item has the focus, Tab starts at the first and Shift+Tab at
    // the last.
    const int next = at < 0 ? (backwards ? count - 1 : 0) : (at + (backwards ? count - 1 : 1)) % count;
    SetFocus(items[static_cast<size_t>(next)]);
}

void user_focused(HWND control) {
    if (IsWindow(control) && IsWindowEnabled(control) && GetFocus() != control) {
        SetFocus(control);
    }
}
