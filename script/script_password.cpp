#include "script/script_password.h"

#include <algorithm>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "script/script_file.h"
#include "windows/main_windows.h"
#include "windows/password_dialog_ids.h"

namespace {

// Where OK puts the typed text while the dialog is open.
std::string* typedPassword = nullptr;

void accept_password(HWND dialog) {
    std::string text = dialog_item_text(dialog, IDC_PASSWORD);
    if (text.empty()) {
        MessageBeep(0);
        return;
    }
    text.resize(std::min(text.size(), MAX_SCRIPT_LINE));
    *typedPassword = text;
    EndDialog(dialog, 1);
}

BOOL SCRIPTPASSWORDDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessage(dialog, IDC_PASSWORD, EM_LIMITTEXT, MAX_SCRIPT_LINE, 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_PASSWORD_OK:
                    accept_password(dialog);
                    return TRUE;
                case IDC_PASSWORD_CANCEL:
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

int AskScriptPassword(HWND owner, std::string& password) {
    std::string typed;
    std::string* outer = typedPassword;
    typedPassword = &typed;
    const int result = DialogBox(appInstance, "USERNAME", owner, SCRIPTPASSWORDDLGFUNC);
    typedPassword = outer;
    if (result != 1) {
        return 0;
    }
    password = typed;
    return 1;
}
