// "HOSTKEY": the question about an SSH server's key that known_hosts does not hold.
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"
#include "resources/dialogs/hostkey_ids.h"

namespace {

// No is both the default button and IDCANCEL, so Enter and Escape both decline the key, and
// accepting it takes a deliberate choice. The question itself has no text here because it depends
// on the server.
const DialogControlTemplate HOSTKEY_CONTROLS[] = {
    {"STATIC", nullptr, IDC_HOSTKEY_TEXT, SS_LEFT, 7, 7, 246, 40},
    {"BUTTON", "Trust once", IDC_HOSTKEY_ONCE, BS_PUSHBUTTON | WS_TABSTOP, 47, 54, 60, 14},
    {"BUTTON", "Trust always", IDC_HOSTKEY_ALWAYS, BS_PUSHBUTTON | WS_TABSTOP, 113, 54, 60, 14},
    {"BUTTON", "No", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 179, 54, 60, 14},
};

}  // namespace

// The buttons end at 54 + 14 = 68, which leaves 7 below them, the same margin as above the text.
const DialogTemplate HOSTKEY_DIALOG = {
    "HOSTKEY",
    "Unknown host key",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    60,
    60,
    260,
    75,
    "MS Sans Serif",
    8,
    HOSTKEY_CONTROLS,
    static_cast<int>(sizeof HOSTKEY_CONTROLS / sizeof HOSTKEY_CONTROLS[0]),
};
