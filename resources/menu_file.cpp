// The menus: "File", the main window's bar, and the work list's menus of one entry.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "platform/kernel/letter_case.h"
#include "resources/command_texts.h"

namespace {

const MenuItemTemplate FILE_MENU_ITEMS[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, CMD_NEW, menu_text(CMD_NEW)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_CONFIG, menu_text(CMD_CONFIG)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_SHOW_LOG, menu_text(CMD_SHOW_LOG)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, CMD_EXIT, menu_text(CMD_EXIT)},
    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, CMD_PASTE, menu_text(CMD_PASTE)},
    {MF_STRING, CMD_DELETE, menu_text(CMD_DELETE)},
    {MF_STRING, CMD_SELECT_ALL, menu_text(CMD_SELECT_ALL)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, CMD_UNDO, menu_text(CMD_UNDO)},
    {MF_POPUP, 0, "&Transfer"},
    {MF_STRING, CMD_SEND, menu_text(CMD_SEND)},
    {MF_STRING, CMD_SEND_LATER, menu_text(CMD_SEND_LATER)},
    {MF_STRING, CMD_RECEIVE, menu_text(CMD_RECEIVE)},
    {MF_STRING, CMD_RECEIVE_LATER, menu_text(CMD_RECEIVE_LATER)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, CMD_DROP_WINDOW, menu_text(CMD_DROP_WINDOW)},
    {MF_POPUP | MENU_END, 0, "&Help"},
    {MF_STRING, CMD_HELP, menu_text(CMD_HELP)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, CMD_ABOUT, menu_text(CMD_ABOUT)},
};

const MenuTemplate FILE_MENU{"FILE", FILE_MENU_ITEMS, sizeof FILE_MENU_ITEMS / sizeof FILE_MENU_ITEMS[0]};

// The right button's menu of one entry, one per mode.
const MenuItemTemplate RECEIVE_ENTRY_ITEMS[] = {
    {MF_POPUP | MENU_END, 0, "Entry"},
    {MF_STRING, CMD_RECEIVE_ENTRY, menu_text(CMD_RECEIVE_ENTRY)},
    {MF_STRING, CMD_DELETE_ENTRY, menu_text(CMD_DELETE_ENTRY)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_COPY_URL, menu_text(CMD_COPY_URL)},
    {MF_STRING | MENU_END, CMD_OPEN_FOLDER, menu_text(CMD_OPEN_FOLDER)},
};

const MenuItemTemplate SEND_ENTRY_ITEMS[] = {
    {MF_POPUP | MENU_END, 0, "Entry"},
    {MF_STRING, CMD_SEND_ENTRY, menu_text(CMD_SEND_ENTRY)},
    {MF_STRING, CMD_DELETE_ENTRY, menu_text(CMD_DELETE_ENTRY)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_COPY_URL, menu_text(CMD_COPY_URL)},
    {MF_STRING | MENU_END, CMD_OPEN_FOLDER, menu_text(CMD_OPEN_FOLDER)},
};

const MenuTemplate MENUS[] = {
    FILE_MENU,
    {"RECEIVEENTRY", RECEIVE_ENTRY_ITEMS, sizeof RECEIVE_ENTRY_ITEMS / sizeof RECEIVE_ENTRY_ITEMS[0]},
    {"SENDENTRY", SEND_ENTRY_ITEMS, sizeof SEND_ENTRY_ITEMS / sizeof SEND_ENTRY_ITEMS[0]},
};

}  // namespace

const MenuTemplate* find_menu_resource(const char* name) {
    for (const MenuTemplate& menu : MENUS) {
        if (equal_ignoring_case(menu.name, name)) {
            return &menu;
        }
    }
    return nullptr;
}
