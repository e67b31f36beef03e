#include "ui/command_help.h"

#include <string>

#include "entry/transfer_state.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/panel_drawing.h"
#include "windows/main_windows.h"
#include "windows/ui_resources.h"

namespace {

constexpr RECT HELP_AREA{0, 0, 319, 16};
constexpr int HELP_TEXT_X = 8;
constexpr int STRING_BUFFER_SIZE = 512;
constexpr UINT CMD_RECEIVE_HELP = 2000;
constexpr UINT SEND_MODE_RECEIVE_STRING = 60;

// A text comes from the string table when `stringId` is set, otherwise it is `text`.
struct HelpEntry {
    UINT command;
    UINT stringId;
    const char* text;
    bool systemMenu;  // shown only outside the drop window
};

constexpr HelpEntry HELP_TABLE[] = {
    {11, 52, nullptr, false},
    {112, 0, "Paste a URL", false},
    {115, 0, "Delete a URL", false},
    {118, 0, "Edit configuration", false},
    {119, 0, "Enter a new URL", false},
    {120, 0, "Show log", false},
    {121, 0, "Selects all items in listbox", false},
    {CMD_RECEIVE_HELP, 59, nullptr, false},
    {2003, 0, "Upload file to host", false},
    {2101, 0, "Schedule download at later time", false},
    {2111, 0, "Schedule upload at later time", false},
    {3001, 68, nullptr, false},
    {5006, 50, nullptr, false},
    {SC_SIZE, 84, nullptr, true},
    {SC_MOVE, 90, nullptr, true},
    {SC_MINIMIZE, 86, nullptr, true},
    {SC_MAXIMIZE, 85, nullptr, true},
    {SC_CLOSE, 87, nullptr, true},
    {SC_RESTORE, 88, nullptr, true},
    {SC_TASKLIST, 89, nullptr, true},
};

const HelpEntry* find_help(UINT command) {
    for (const HelpEntry& entry : HELP_TABLE) {
        if (entry.command == command) {
            return &entry;
        }
    }
    return nullptr;
}

// Empty for commands without a text.
std::string help_text(UINT command) {
    const HelpEntry* entry = find_help(command);
    if (!entry || (entry->systemMenu && settings.WindowMode == 1)) {
        return {};
    }
    if (!entry->stringId) {
        return entry->text;
    }
    UINT stringId = entry->stringId;
    if (command == CMD_RECEIVE_HELP && CurrentMode() == MODE_SEND) {
        stringId = SEND_MODE_RECEIVE_STRING;
    }
    char buffer[STRING_BUFFER_SIZE];
    LoadString(appInstance, stringId, buffer, STRING_BUFFER_SIZE);
    return buffer;
}

}  // namespace

void ClearHelpArea() {
    HDC dc = GetDC(statusLine);
    FillRect(dc, &HELP_AREA, uiResources.greyBrush);
    ReleaseDC(statusLine, dc);
}

void ShowCommandHelp(UINT command) {
    ClearHelpArea();
    const std::string text = help_text(command);
    HDC dc = GetDC(statusLine);
    DrawPanelText(dc, text.c_str(), HELP_TEXT_X, 0);
    ReleaseDC(statusLine, dc);
}
