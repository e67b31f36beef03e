/*
 * Draws a command's one-line help in the status line and remembers in shownCommand whose text is
 * there. ShowCommandHelp clears the area first, then looks the text up and draws it, so a command
 * without text leaves the area blank and shownCommand at 0.
 */
#include "ui/command_help.h"

#include <string>

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "resources/command_texts.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/panel_drawing.h"
#include "windows/main_windows.h"
#include "windows/screen_scale.h"
#include "windows/ui_resources.h"

namespace {

// Unscaled units: ScreenPixels converts them at each use.
constexpr RECT HELP_AREA{0, 0, 319, 16};
constexpr int HELP_TEXT_X = 8;
constexpr int STRING_BUFFER_SIZE = 512;

UINT shownCommand = 0;

// Empty for commands without a text.
std::string help_text(UINT command) {
    const CommandText* entry = find_command_text(command);
    if (!entry || (entry->systemMenu && settings.WindowMode == 1)) {
        return {};
    }
    // A string resource takes precedence over the entry's fixed helpText, which serves only when
    // helpString is 0.
    if (!entry->helpString) {
        return entry->helpText ? entry->helpText : "";
    }
    UINT stringId = entry->helpString;
    // The receive command has its own text while the send list is shown.
    if (command == CMD_RECEIVE && CurrentMode() == MODE_SEND) {
        stringId = IDS_RECEIVE_IN_SEND_MODE;
    }
    char buffer[STRING_BUFFER_SIZE];
    LoadString(appInstance, stringId, buffer, STRING_BUFFER_SIZE);
    return buffer;
}

}  // namespace

void ClearHelpArea() {
    shownCommand = 0;
    HDC dc = GetDC(statusLine);
    const RECT area{0, 0, ScreenPixels(HELP_AREA.right), ScreenPixels(HELP_AREA.bottom)};
    FillRect(dc, &area, uiResources.greyBrush);
    ReleaseDC(statusLine, dc);
}

void ShowCommandHelp(UINT command) {
    ClearHelpArea();
    const std::string text = help_text(command);
    shownCommand = text.empty() ? 0 : command;
    HDC dc = GetDC(statusLine);
    DrawPanelText(dc, text.c_str(), ScreenPixels(HELP_TEXT_X), 0);
    ReleaseDC(statusLine, dc);
}

UINT ShownHelpCommand() {
    return shownCommand;
}
