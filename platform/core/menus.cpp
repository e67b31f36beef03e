// Menus as models: items with text, command and flags; popups are menus of their own.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend.h"
#include "platform/core/resource_types.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"

namespace {

// MF_POPUP in the flags decides which field counts: a popup item has its `popup` handle and an id
// of 0, any other item its id and a null `popup`.
struct MenuItem {
    UINT flags;
    UINT id;
    std::string text;
    HMENU popup;
};

struct Menu {
    std::vector<MenuItem> items;
};

// Owns the menus; a handle is only an index into the map. Indices count up from 1 and are not
// given out again, so the handle of a destroyed menu finds nothing, not some newer menu.
struct MenuTable {
    std::map<uintptr_t, std::unique_ptr<Menu>> menus;
    uintptr_t nextIndex = 1;
};

MenuTable& table() {
    static MenuTable instance;
    return instance;
}

Menu* find_menu(HMENU menu) {
    auto it = table().menus.find(index_from_handle(menu));
    return it == table().menus.end() ? nullptr : it->second.get();
}

HMENU new_menu() {
    HMENU handle = handle_from_index<HMENU>(table().nextIndex++);
    table().menus[index_from_handle(handle)] = std::make_unique<Menu>();
    return handle;
}

// Reads one level of a template starting at `position`; returns the position after its last item.
int load_level(HMENU menu, const MenuTemplate& source, int position) {
    while (position < source.itemCount) {
        const MenuItemTemplate& item = source.items[position++];
        // MENU_END only marks the end of a level in the template, so it is not stored with the
        // item; the test below reads it from the template.
        const UINT flags = item.flags & ~MENU_END;
        if (flags & MF_POPUP) {
            HMENU popup = new_menu();
            // A popup's items follow it directly in the flat template. For a popup, two items of
            // which the second ends the level, and one more item, this call reads positions 1 and
            // 2 and returns 3, where the outer level goes on.
            position = load_level(popup, source, position);
            AppendMenu(menu, flags, index_from_handle(popup), item.text);
        } else {
            AppendMenu(menu, flags, item.id, item.text);
        }
        // A popup can itself be the last item of its level; this is tested after its own items
        // have been read.
        if (item.flags & MENU_END) {
            break;
        }
    }
    return position;
}

HMENU default_system_menu() {
    HMENU menu = new_menu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_TASKLIST, "S&witch To...");
    return menu;
}

// By position, only this menu is looked at. By command, popups are searched depth first and the
// first match wins; a popup item itself has no command to match. The pointer leads into the menu's
// item vector, so it must not be kept across a change to the menu.
const MenuItem* item_at(HMENU menu, UINT idOrPosition, UINT flags) {
    Menu* model = find_menu(menu);
    if (!model) {
        return nullptr;
    }
    if (flags & MF_BYPOSITION) {
        return idOrPosition < model->items.size() ? &model->items[idOrPosition] : nullptr;
    }
    for (const MenuItem& item : model->items) {
        if (!(item.flags & MF_POPUP) && item.id == idOrPosition) {
            return &item;
        }
        if (item.flags & MF_POPUP) {
            if (const MenuItem* inner = item_at(item.popup, idOrPosition, flags)) {
                return inner;
            }
        }
    }
    return nullptr;
}

}  // namespace

HMENU CreateMenu() {
    return new_menu();
}

HMENU CreatePopupMenu() {
    return new_menu();
}

HMENU LoadMenu(HINSTANCE, const char* name) {
    const MenuTemplate* source = name ? find_menu_resource(name) : nullptr;
    if (!source) {
        return nullptr;
    }
    HMENU menu = new_menu();
    load_level(menu, *source, 0);
    return menu;
}

BOOL IsMenu(HMENU menu) {
    return find_menu(menu) != nullptr;
}

// TRUE says that the request went to the backend, not that an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
    if (!find_menu(menu) || !IsWindow(owner)) {
        return FALSE;
    }
    backend().track_popup_menu(owner, menu, x, y);
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    Menu* model = find_menu(menu);
    if (!model) {
        return FALSE;
    }
    // Popups go first, while the item list that names them still exists. Erasing their entries
    // leaves `model` valid, since each menu is allocated on its own. Popup handles taken from this
    // menu are dead afterwards.
    for (const MenuItem& item : model->items) {
        if (item.flags & MF_POPUP) {
            DestroyMenu(item.popup);
        }
    }
    table().menus.erase(index_from_handle(menu));
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const char* text) {
    Menu* model = find_menu(menu);
    if (!model) {
        return FALSE;
    }
    // A separator drops any text it is given, and null text is stored as an empty string.
    MenuItem item{flags, 0, text && !(flags & MF_SEPARATOR) ? text : "", nullptr};
    if (flags & MF_POPUP) {
        item.popup = handle_from_index<HMENU>(idOrPopup);
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    model->items.push_back(item);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menu* model = find_menu(menu);
    // An unknown menu gives -1, which tells it from an empty one with 0.
    return model ? static_cast<int>(model->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* model = find_menu(menu);
    if (!model || position < 0 || position >= static_cast<int>(model->items.size())) {
        return static_cast<UINT>(-1);
    }
    const MenuItem& item = model->items[position];
    // A popup has no command, so it gives the same -1 as a position out of range.
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* model = find_menu(menu);
    if (!model || position < 0 || position >= static_cast<int>(model->items.size())) {
        return nullptr;
    }
    return model->items[position].popup;
}

int GetMenuString(HMENU menu, UINT idOrPosition, char* buffer, int size, UINT flags) {
    const MenuItem* item = item_at(menu, idOrPosition, flags);
    if (!item || !buffer || size <= 0) {
        return 0;
    }
    // Text that does not fit is cut to leave room for the terminator: "&Restore" with a size of 5
    // gives "&Res" and returns 4.
    const size_t count = std::min(item->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, item->text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* window = find_window(hwnd);
    // Child windows are refused, as the menu argument they are created with carries a control id;
    // GetMenu answers null for them too.
    if (!window || (window->style & WS_CHILD)) {
        return FALSE;
    }
    // The caller keeps the old menu; it is not destroyed here.
    window->menu = menu;
    backend().menu_changed(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    // A menu bar can change the height of the client area, so the window is told its size again
    // and can lay out its contents.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* window = find_window(hwnd);
    return window && !(window->style & WS_CHILD) ? window->menu : nullptr;
}

// The menu is made on the first request and kept with the window, so items a caller adds are still
// there next time. Reverting destroys it and returns null; the next plain request builds a default
// one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* window = find_window(hwnd);
    if (!window) {
        return nullptr;
    }
    if (revert) {
        if (window->systemMenu) {
            DestroyMenu(window->systemMenu);
            window->systemMenu = nullptr;
        }
        return nullptr;
    }
    if (!window->systemMenu) {
        window->systemMenu = default_system_menu();
    }
    return window->systemMenu;
}
