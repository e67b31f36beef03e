// "OPTIONS": the two repeat counts, the speed limit, the stall time-out and long file names, opened
// from the settings dialog.
#include "ui/options_dialog.h"
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"

namespace {

// The edit fields lack ES_AUTOHSCROLL, so they accept only as much text as fits their width: a
// cycle count gets 8 units, the stall time-out 16 and the speed limit 28. Widening a field
// therefore also admits longer numbers. Their left edges differ so that the right edges line up at
// 37: 29 + 8, 21 + 16 and 9 + 28. The explanations start at 45.
const DialogControlTemplate OPTIONS_CONTROLS[] = {
    {"EDIT", nullptr, IDC_OPTIONS_CYCLE_DOWNLOAD, ES_LEFT | WS_BORDER | WS_TABSTOP, 29, 11, 8, 12},
    {"STATIC", "Max. number times to cycle to complete download", -1, SS_LEFT, 45, 11, 178, 10},
    {"EDIT", nullptr, IDC_OPTIONS_CYCLE_UPLOAD, ES_LEFT | WS_BORDER | WS_TABSTOP, 29, 30, 8, 12},
    {"STATIC", "Max. number times to cycle to complete upload", -1, SS_LEFT, 45, 30, 178, 10},
    {"EDIT", nullptr, IDC_OPTIONS_SPEED_LIMIT, ES_LEFT | WS_BORDER | WS_TABSTOP, 9, 49, 28, 12},
    {"STATIC", "Speed limit in KiB/s (0 = none)", -1, SS_LEFT, 45, 50, 178, 10},
    {"EDIT", nullptr, IDC_OPTIONS_STALL_TIMEOUT, ES_LEFT | WS_BORDER | WS_TABSTOP, 21, 67, 16, 12},
    {"STATIC", "Seconds without data before a transfer fails (0 = never)", -1, SS_LEFT, 45, 68, 178, 10},
    {"BUTTON", "Keep long file names", IDC_OPTIONS_LONG_NAMES, BS_AUTOCHECKBOX | WS_TABSTOP, 29, 85, 150, 12},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 0, 105, 225, 1},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 121, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 88, 121, 50, 14},
    {"BUTTON", "Help", IDC_OPTIONS_HELP, BS_PUSHBUTTON | WS_TABSTOP, 151, 121, 50, 14},
};

}  // namespace

// The grey rule in the controls is as wide as the dialog, 225, so a change of the width here needs
// the same change there.
const DialogTemplate OPTIONS_DIALOG = {
    "OPTIONS",
    "Options..",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    6,
    15,
    225,
    146,
    "MS Sans Serif",
    8,
    OPTIONS_CONTROLS,
    static_cast<int>(sizeof OPTIONS_CONTROLS / sizeof OPTIONS_CONTROLS[0]),
};
