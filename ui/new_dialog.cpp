#include "ui/new_dialog.h"

#include "entry/transfer.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "resources/dialogs/new_ids.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/list_status.h"
#include "url/url.h"
#include "windows/main_windows.h"

std::string targetUrl;

namespace {

// ReadFileLine gives back lines of url.txt up to this length whole.
constexpr size_t MAX_HISTORY_LINE = LINE_BUFFER_SIZE - 3;

// Restored after each opening, since a drop may open a second dialog from the first one's loop.
bool receiveVariant = true;

std::string history_path() {
    return settings.INSTALLDIR + "\\url.txt";
}

void fill_history(HWND dialog) {
    std::string path = history_path();
    HFILE file = _lopen(path.c_str(), OF_READWRITE);
    if (file == HFILE_ERROR) {
        // A missing file is created empty, because append_history opens the file but never creates
        // it. A file that exists and cannot be opened is left alone, since _lcreat would truncate
        // it.
        if (!FileExists(path.c_str())) {
            _lclose(_lcreat(path.c_str(), ATTR_OWNER_ONLY));
        }
        return;
    }
    char line[LINE_BUFFER_SIZE];
    int length = 0;
    while ((length = ReadFileLine(file, line)) > 0) {
        line[length] = '\0';
        SendDlgItemMessage(dialog, IDC_NEW_URL_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    _lclose(file);
}

void append_history(const std::string& url) {
    HFILE file = _lopen(history_path().c_str(), OF_READWRITE);
    if (file == HFILE_ERROR) {
        return;
    }
    std::string line = url + "\r\n";
    if (_llseek(file, 0, FILE_END) >= 0) {
        _hwrite(file, line.data(), static_cast<long>(line.size()));
    }
    _lclose(file);
}

void accept_download_url(HWND dialog) {
    std::string text = dialog_item_text(dialog, IDC_NEW_URL_EDIT);
    ParsedUrl url;
    const std::string typed = text;
    if (ParseUrl(text, url, false) != 0) {
        MessageBeep(0);
        ShowListMessage(WhyNotUrl(typed));
        return;
    }
    if (AddQueueEntry(text, url, CurrentMode()) != 0) {
        MessageBeep(0);
        return;
    }
    EndDialog(dialog, 1);
}

void accept_target_url(HWND dialog) {
    std::string text = dialog_item_text(dialog, IDC_NEW_URL_COMBO);
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    ParsedUrl url;
    // The length is tested after the slash is added, so it counts the text that goes into url.txt.
    if (text.size() > MAX_HISTORY_LINE || CheckUploadUrl(text, url) != 0) {
        MessageBeep(0);
        MessageBox(dialog, "Bad URL", "Message", MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    // Assigned before the search because `key` points into targetUrl, which must not change while
    // the messages below use it.
    targetUrl = text;
    LPARAM key = reinterpret_cast<LPARAM>(targetUrl.c_str());
    if (SendDlgItemMessage(dialog, IDC_NEW_URL_COMBO, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), key) ==
        CB_ERR) {
        SendDlgItemMessage(dialog, IDC_NEW_URL_COMBO, CB_ADDSTRING, 0, key);
        append_history(targetUrl);
    }
    EndDialog(dialog, 1);
}

void init_dialog(HWND dialog) {
    ShowWindow(GetDlgItem(dialog, IDC_NEW_URL_EDIT), receiveVariant ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_NEW_URL_COMBO), receiveVariant ? SW_HIDE : SW_SHOW);
    if (!receiveVariant) {
        fill_history(dialog);
    }
}

BOOL NEWDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_INITDIALOG) {
        init_dialog(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
        case IDOK:
            receiveVariant ? accept_download_url(dialog) : accept_target_url(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        case IDC_NEW_HELP:
            WinHelp(dialog, settings.HelpFile.c_str(), HELP_CONTEXT, NEW_DIALOG_HELP_CONTEXT);
            break;
    }
    return FALSE;
}

}  // namespace

int ShowNewDialog(bool openedByNewCommand) {
    bool outer = receiveVariant;
    receiveVariant = CurrentMode() == MODE_RECEIVE && openedByNewCommand;
    int result = DialogBox(appInstance, "NEW", mainWindow, NEWDLGFUNC);
    receiveVariant = outer;
    // DialogBox gives -1 when the dialog cannot be opened; callers see that as a cancel.
    return result == 1 ? 1 : 0;
}
