// What the user reads about each command: its menu text and the help text of the status line. The
// main window maps the same numbers to their handlers.
#pragma once

#include "platform/core/messages.h"
#include "resources/ids.h"

struct CommandText {
    UINT command;
    const char* menuText;  // nullptr for a command that is in no menu of its own
    const char* helpText;  // nullptr when the help comes from the string table
    UINT helpString;       // the string-table entry of the help, or 0
    bool systemMenu;       // the help is shown only outside the drop window
};

inline constexpr CommandText COMMAND_TEXTS[] = {
    {CMD_EXIT, "E&xit", nullptr, IDS_EXIT, false},
    {CMD_PASTE, "&Paste\tCtrl+V", "Paste a URL", 0, false},
    {CMD_UNDO, "&Undo Delete\tCtrl+Z", "Bring back the entries deleted last", 0, false},
    {CMD_DELETE, "&Delete\tDel", "Delete a URL", 0, false},
    {CMD_CONFIG, "&Config", "Edit configuration", 0, false},
    {CMD_NEW, "&New", "Enter a new URL", 0, false},
    {CMD_SHOW_LOG, "Show &Log", "Show log", 0, false},
    {CMD_SELECT_ALL, "&Select All\tCtrl+A", "Selects all items in listbox", 0, false},
    // In send mode the Receive help reads IDS_RECEIVE_IN_SEND_MODE.
    {CMD_RECEIVE, "&Receive", nullptr, IDS_RECEIVE, false},
    {CMD_SEND, "&Send", "Upload file to host", 0, false},
    {CMD_RECEIVE_LATER, "R&eceive Later", "Schedule download at later time", 0, false},
    {CMD_SEND_LATER, "Send &Later", "Schedule upload at later time", 0, false},
    {CMD_ABOUT, "&About..", nullptr, IDS_ABOUT, false},
    {CMD_RECEIVE_ENTRY, "&Receive This Entry", "Download this entry alone", 0, false},
    {CMD_SEND_ENTRY, "&Send This Entry", "Upload this entry alone", 0, false},
    {CMD_DELETE_ENTRY, "&Delete This Entry", "Delete this entry alone", 0, false},
    {CMD_COPY_URL, "&Copy URL", "Copy this entry's URL to the clipboard", 0, false},
    {CMD_OPEN_FOLDER, "&Open Folder", "Open this entry's download folder", 0, false},
    {CMD_HELP, "&Contents", nullptr, IDS_HELP_CONTENTS, false},
    {CMD_DROP_WINDOW, "&Drop Window", nullptr, 0, false},
    {SC_SWITCH_MODE, "S&witch Mode", nullptr, 0, false},
    {SC_DROP_HELP, "&Help", nullptr, 0, false},
    {SC_SIZE, nullptr, nullptr, IDS_SYSTEM_SIZE, true},
    {SC_MOVE, nullptr, nullptr, IDS_SYSTEM_MOVE, true},
    {SC_MINIMIZE, nullptr, nullptr, IDS_SYSTEM_MINIMIZE, true},
    {SC_MAXIMIZE, nullptr, nullptr, IDS_SYSTEM_MAXIMIZE, true},
    {SC_CLOSE, nullptr, nullptr, IDS_SYSTEM_CLOSE, true},
    {SC_RESTORE, nullptr, nullptr, IDS_SYSTEM_RESTORE, true},
    {SC_TASKLIST, nullptr, nullptr, IDS_SYSTEM_TASKLIST, true},
};

// nullptr for a number that is no command.
constexpr const CommandText* find_command_text(UINT command) {
    for (const CommandText& text : COMMAND_TEXTS) {
        if (text.command == command) {
            return &text;
        }
    }
    return nullptr;
}

// The menu text of a command; a missing one stops the build where the menu is declared.
consteval const char* menu_text(UINT command) {
    for (const CommandText& text : COMMAND_TEXTS) {
        if (text.command == command && text.menuText != nullptr) {
            return text.menuText;
        }
    }
    throw "a menu item without a menu text";
}
