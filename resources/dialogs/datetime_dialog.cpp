// "DATETIME": the time of a scheduled run, with arrows that step it; the caption is set on opening.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/datetime_ids.h"
#include "resources/dialogs/dialog_list.h"

namespace {

// Wide enough for the longer caption, "Enter time to schedule download", with the window
// manager's buttons beside it; the controls keep their places around the middle.
constexpr int INDENT = 28;

const DialogControlTemplate DATETIME_CONTROLS[] = {
    {"BUTTON", "Schedule", IDC_LATER_SCHEDULE, BS_AUTOCHECKBOX | WS_TABSTOP, INDENT + 17, 17, 71, 12},
    {"STATIC", "Time in format hh:mm (e.g 23:00 == 11 PM)", -1, SS_LEFT, INDENT + 17, 35, 87, 18},
    {"EDIT", nullptr, IDC_LATER_TIME, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, INDENT + 118, 40, 21,
     11},
    {"SCROLLBAR", nullptr, IDC_LATER_ARROWS, SBS_VERT, INDENT + 145, 36, 9, 16},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 1, 69, 248, 1},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, INDENT + 14, 79, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, INDENT + 72, 79, 50, 14},
    {"BUTTON", "Help", IDC_LATER_HELP, BS_PUSHBUTTON | WS_TABSTOP, INDENT + 130, 79, 50, 14},
};

}  // namespace

const DialogTemplate DATETIME_DIALOG = {
    "DATETIME",
    "Enter time",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    72,
    83,
    250,
    99,
    "MS Sans Serif",
    8,
    DATETIME_CONTROLS,
    static_cast<int>(sizeof DATETIME_CONTROLS / sizeof DATETIME_CONTROLS[0]),
};
