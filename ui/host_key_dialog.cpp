#include "ui/host_key_dialog.h"

#include "platform/core/user.h"
#include "resources/dialogs/hostkey_ids.h"
#include "windows/main_windows.h"

namespace {

std::string questionText;

BOOL HOSTKEYDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, IDC_HOSTKEY_TEXT, questionText.c_str());
            // Return or space on a question about trust answers no: only a click trusts.
            SetFocus(GetDlgItem(dialog, IDCANCEL));
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_HOSTKEY_ONCE:
                case IDC_HOSTKEY_ALWAYS:
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

HostKeyTrust AskHostKeyInWindow(const std::string& host, const SSHHOSTKEY& key) {
    questionText = "The host " + host + " is not known. Its " + key.type + " key has the fingerprint " +
                   key.fingerprint + ". Trust it?";
    const int answer = DialogBox(appInstance, "HOSTKEY", mainWindow, HOSTKEYDLGFUNC);
    return answer == IDC_HOSTKEY_ALWAYS ? HostKeyTrust::always
           : answer == IDC_HOSTKEY_ONCE ? HostKeyTrust::once
                                        : HostKeyTrust::no;
}
