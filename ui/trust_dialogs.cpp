/*
 * Asks in a modal dialog over the main window whether to trust a server. Both public functions
 * word a question and hand it with a dialog name to ask_in_window, which leaves it in questionText
 * for the dialog procedure to show. The pressed button's identifier comes back through EndDialog
 * and is turned into a TrustAnswer.
 */
#include "ui/trust_dialogs.h"

#include "platform/core/user.h"
#include "resources/dialogs/trust_ids.h"
#include "windows/main_windows.h"

namespace {

// Has to be filled before DialogBox runs, since WM_INITDIALOG reads it. There is one slot, so it
// serves one question at a time.
std::string questionText;

BOOL TRUSTDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, IDC_TRUST_TEXT, questionText.c_str());
            // Return or space on a question about trust answers no: only a click trusts.
            SetFocus(GetDlgItem(dialog, IDCANCEL));
            // FALSE keeps the focus just set; TRUE would let the dialog manager choose the focused
            // control itself.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_TRUST_ONCE:
                case IDC_TRUST_ALWAYS:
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

TrustAnswer ask_in_window(const char* dialogName, std::string question) {
    questionText = std::move(question);
    // Anything but the two trust identifiers counts as no: the 0 of No and of closing, and the -1
    // DialogBox gives when it fails.
    const int answer = DialogBox(appInstance, dialogName, mainWindow, TRUSTDLGFUNC);
    return answer == IDC_TRUST_ALWAYS ? TrustAnswer::always
           : answer == IDC_TRUST_ONCE ? TrustAnswer::once
                                      : TrustAnswer::no;
}

}  // namespace

// One line each for the host, its key and the question, as the certificate's question has.
TrustAnswer AskHostKeyInWindow(const std::string& host, const SSHHOSTKEY& key) {
    return ask_in_window("HOSTKEY", "The host " + host + " is not known.\nIts " + key.type +
                                        " key has the fingerprint " + key.fingerprint + ".\nTrust it?");
}

TrustAnswer AskServerCertificateInWindow(const std::string& server, const TLSPEERINFO& peer) {
    return ask_in_window("CERTIFICATE", "The certificate of " + server + " is not trusted: " + peer.reason +
                                            ".\nSubject: " + peer.subject + "\nSHA-256: " + peer.fingerprint +
                                            "\nTrust it?");
}
