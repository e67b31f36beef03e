// "NEW": the URL entry dialog. The edit field serves the receive variant, the combo box with the
// history of upload targets the send variant; the dialog procedure shows one of them.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/new_ids.h"

namespace {

const DialogControlTemplate NEW_CONTROLS[] = {
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 27, 46, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 87, 46, 50, 14},
    {"BUTTON", "Help", IDC_NEW_HELP, BS_PUSHBUTTON | WS_TABSTOP, 146, 46, 50, 14},
    {"STATIC", "URL:", -1, SS_LEFT, 6, 12, 18, 12},
    {"EDIT", nullptr, IDC_NEW_URL_EDIT, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 26, 11, 177, 13,
     true},
    {"COMBOBOX", nullptr, IDC_NEW_URL_COMBO, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 30, 12,
     177, 50, true},
};

}  // namespace

const DialogTemplate NEW_DIALOG = {
    "NEW",
    "Enter URL ",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    83,
    96,
    220,
    73,
    "MS Sans Serif",
    8,
    NEW_CONTROLS,
    static_cast<int>(sizeof NEW_CONTROLS / sizeof NEW_CONTROLS[0]),
};
