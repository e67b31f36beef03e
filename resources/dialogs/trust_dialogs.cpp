// "HOSTKEY" and "CERTIFICATE": the questions about a server that the machine's records do not
// vouch for, alike but for their titles.
#include "resources/dialogs/trust_ids.h"
#include "platform/core/messages.h"
#include "platform/core/resource_types.h"
#include "resources/dialogs/dialog_list.h"

namespace {

const DialogControlTemplate TRUST_CONTROLS[] = {
    {"STATIC", nullptr, IDC_TRUST_TEXT, SS_LEFT, 7, 7, 306, 48},
    {"BUTTON", "Trust once", IDC_TRUST_ONCE, BS_PUSHBUTTON | WS_TABSTOP, 77, 62, 60, 14},
    {"BUTTON", "Trust always", IDC_TRUST_ALWAYS, BS_PUSHBUTTON | WS_TABSTOP, 143, 62, 60, 14},
    {"BUTTON", "No", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 209, 62, 60, 14},
};

constexpr DialogTemplate trust_dialog(const char* name, const char* caption) {
    return DialogTemplate{
        name,
        caption,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        60,
        60,
        320,
        83,
        "MS Sans Serif",
        8,
        TRUST_CONTROLS,
        static_cast<int>(sizeof TRUST_CONTROLS / sizeof TRUST_CONTROLS[0]),
    };
}

}  // namespace

const DialogTemplate HOSTKEY_DIALOG = trust_dialog("HOSTKEY", "Unknown host key");
const DialogTemplate CERTIFICATE_DIALOG = trust_dialog("CERTIFICATE", "Untrusted certificate");
