// "OPTIONS": the two repeat counts, opened from the settings dialog.
#include "ui/options_dialog.h"
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"

namespace {

const DialogControlTemplate OPTIONS_CONTROLS[] = {
    {"EDIT", nullptr, IDC_OPTIONS_CYCLE_DOWNLOAD, ES_LEFT | WS_BORDER | WS_TABSTOP, 29, 11, 8, 12},
    {"STATIC", "Max. number times to cycle to complete download", -1, SS_LEFT, 45, 11, 178, 10},
    {"EDIT", nullptr, IDC_OPTIONS_CYCLE_UPLOAD, ES_LEFT | WS_BORDER | WS_TABSTOP, 29, 30, 8, 12},
    {"STATIC", "Max. number times to cycle to complete upload", -1, SS_LEFT, 45, 30, 178, 10},
    {"STATIC", nullptr, -1, SS_GRAYFRAME, 0, 57, 225, 1},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 73, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 88, 73, 50, 14},
    {"BUTTON", "Help", IDC_OPTIONS_HELP, BS_PUSHBUTTON | WS_TABSTOP, 151, 73, 50, 14},
};

}  // namespace

const DialogTemplate OPTIONS_DIALOG = {
    "OPTIONS",
    "Options..",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    6,
    15,
    225,
    98,
    "MS Sans Serif",
    8,
    OPTIONS_CONTROLS,
    static_cast<int>(sizeof OPTIONS_CONTROLS / sizeof OPTIONS_CONTROLS[0]),
};
