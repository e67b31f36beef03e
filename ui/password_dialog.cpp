#include "ui/password_dialog.h"

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "windows/main_windows.h"

namespace {

// Where OK puts the typed text; saved and restored around each opening, since a dialog's own message
// loop can let another parse ask for a password meanwhile.
std::string* typedPassword = nullptr;

void accept_password(HWND dialog) {
    std::string text = dialog_item_text(dialog, IDC_PASSWORD);
    // The password is kept inside the stored URL, where '@' or '/' would end it early.
    if (text.empty() || text.find_first_of("@/\r\n") != std::string::npos) {
        MessageBeep(0);
        return;
    }
    *typedPassword = text;
    EndDialog(dialog, 1);
}

BOOL USERNAMEDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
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

int AskPassword(std::string& password) {
    std::string typed;
    std::string* outer = typedPassword;
    typedPassword = &typed;
    int result = DialogBox(appInstance, "USERNAME", mainWindow, USERNAMEDLGFUNC);
    typedPassword = outer;
    if (result != 1) {
        return 0;
    }
    password = typed;
    return 1;
}
