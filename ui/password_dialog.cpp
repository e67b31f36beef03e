#include "ui/password_dialog.h"

#include <algorithm>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "resources/dialogs/username_ids.h"
#include "script/script_file.h"
#include "windows/main_windows.h"

namespace {

// What the open question accepts, and where OK puts the typed text.
struct Question {
    const char* refused;  // characters that make OK beep
    size_t limit;         // 0 for none
    std::string typed;
    std::string host;  // empty for a login script's question
};

// Saved and restored around each opening, since a dialog's own message loop can let another step
// ask for a password meanwhile.
Question* openQuestion = nullptr;

void accept_password(HWND dialog) {
    std::string text = dialog_item_text(dialog, IDC_PASSWORD);
    if (text.empty() || text.find_first_of(openQuestion->refused) != std::string::npos) {
        MessageBeep(0);
        return;
    }
    if (openQuestion->limit) {
        text.resize(std::min(text.size(), openQuestion->limit));
    }
    openQuestion->typed = text;
    EndDialog(dialog, 1);
}

BOOL USERNAMEDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            if (openQuestion->limit) {
                SendDlgItemMessage(dialog, IDC_PASSWORD, EM_LIMITTEXT, openQuestion->limit, 0);
            }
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

int ask(HWND owner, Question question, std::string& password) {
    Question* outer = openQuestion;
    openQuestion = &question;
    const int result = DialogBox(appInstance, "USERNAME", owner, USERNAMEDLGFUNC);
    openQuestion = outer;
    if (result != 1) {
        return 0;
    }
    password = question.typed;
    return 1;
}

}  // namespace

int AskPassword(const std::string& host, std::string& password) {
    // Any other character is encoded into the stored URL; a line break could not be sent in a login.
    return ask(mainWindow, Question{"\r\n", 0, {}, host}, password);
}

int AskKeyPassphraseInWindow(const std::string& keyFile, std::string& passphrase) {
    return ask(mainWindow, Question{"", 0, {}, keyFile}, passphrase);
}

int AskLoginScriptPassword(HWND owner, std::string& password) {
    return ask(owner, Question{"", MAX_SCRIPT_LINE, {}, {}}, password);
}

const std::string& PasswordQuestionHost() {
    static const std::string none;
    return openQuestion ? openQuestion->host : none;
}
