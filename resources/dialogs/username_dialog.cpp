// "USERNAME": the password question of the URL parser.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/username_ids.h"

namespace {

// ES_PASSWORD hides the typed characters on the screen only; the field still holds the plain text.
// The buttons carry their own numbers in place of IDOK and IDCANCEL, so the dialog procedure has
// to test for these. The edit field comes first and is the first Tab stop.
const DialogControlTemplate USERNAME_CONTROLS[] = {
    {"EDIT", nullptr, IDC_PASSWORD, ES_LEFT | ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 42, 18,
     149, 13},
    {"STATIC", "Password", -1, SS_LEFT, 4, 19, 33, 11},
    {"BUTTON", "OK", IDC_PASSWORD_OK, BS_DEFPUSHBUTTON | WS_TABSTOP, 43, 56, 46, 14},
    {"BUTTON", "Cancel", IDC_PASSWORD_CANCEL, BS_PUSHBUTTON | WS_TABSTOP, 115, 56, 46, 14},
};

}  // namespace

const DialogTemplate USERNAME_DIALOG = {
    "USERNAME",
    "Enter your password",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    89,
    90,
    207,
    76,
    "MS Sans Serif",
    8,
    USERNAME_CONTROLS,
    static_cast<int>(sizeof USERNAME_CONTROLS / sizeof USERNAME_CONTROLS[0]),
};
