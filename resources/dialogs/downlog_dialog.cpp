// "DOWNLOG": the download log, with Execute and the check box that removes executed lines.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/log_ids.h"

namespace {

// Clear and Close have the numbers 1 and 2, those of IDOK and IDCANCEL, so Escape arrives as
// Close. The default style on Close makes Enter close the box as well, instead of emptying the
// log. The list ends at 24 + 119 = 143, just above the check box at 144.
const DialogControlTemplate DOWNLOG_CONTROLS[] = {
    {"STATIC", "Following files have been downloaded successfully:", -1, SS_LEFT, 18, 7, 238, 10},
    {"LISTBOX", nullptr, IDC_LOG_LIST, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 19, 24,
     270, 119},
    {"BUTTON", "Remove file from log after executing", IDC_LOG_REMOVE, BS_AUTOCHECKBOX | WS_TABSTOP, 19, 144,
     136, 12},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 0, 164, 304, 1},
    {"BUTTON", "Clear", IDC_LOG_CLEAR, BS_PUSHBUTTON | WS_TABSTOP, 33, 174, 50, 14},
    {"BUTTON", "Execute", IDC_LOG_EXECUTE, BS_PUSHBUTTON | WS_TABSTOP, 95, 174, 50, 14},
    {"BUTTON", "Close", IDC_LOG_CLOSE, BS_DEFPUSHBUTTON | WS_TABSTOP, 159, 174, 50, 14},
    {"BUTTON", "Help", IDC_LOG_HELP, BS_PUSHBUTTON | WS_TABSTOP, 221, 174, 50, 14},
};

}  // namespace

// The width of 305 goes with the separator, which is 304 wide from x 0; change them together.
const DialogTemplate DOWNLOG_DIALOG = {
    "DOWNLOG",
    "FTP/HTTP Download Log",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    48,
    51,
    305,
    203,
    "MS Sans Serif",
    8,
    DOWNLOG_CONTROLS,
    static_cast<int>(sizeof DOWNLOG_CONTROLS / sizeof DOWNLOG_CONTROLS[0]),
};
