// Menu "File" of the main window.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "platform/kernel/letter_case.h"

namespace {

const MenuItemTemplate FILE_MENU_ITEMS[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 119, "&New"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, 118, "&Config"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, 120, "Show &Log"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, 11, "E&xit"},
    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, 112, "&Paste"},
    {MF_STRING, 115, "&Delete\tDel"},
    {MF_STRING | MENU_END, 121, "&Select All"},
    {MF_POPUP, 0, "&Transfer"},
    {MF_STRING, 2003, "&Send"},
    {MF_STRING, 2111, "Send &Later"},
    {MF_STRING, 2000, "&Receive"},
    {MF_STRING, 2101, "R&eceive Later"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, 51682, "&Drop Window"},
    {MF_POPUP | MENU_END, 0, "&Help"},
    {MF_STRING, 5006, "&Contents"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MENU_END, 3001, "&About.."},
};

const MenuTemplate FILE_MENU{"FILE", FILE_MENU_ITEMS, sizeof FILE_MENU_ITEMS / sizeof FILE_MENU_ITEMS[0]};

}  // namespace

const MenuTemplate* find_menu_resource(const char* name) {
    return equal_ignoring_case(FILE_MENU.name, name) ? &FILE_MENU : nullptr;
}
