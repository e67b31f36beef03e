/*
 * Shows the transfer log of the current mode in a modal dialog and lets the user clear it or open
 * a downloaded file from it. LOGDLGFUNC routes the commands for both dialog templates. Clearing
 * and removing a line rewrite the log file first, touch the list only on success and then measure
 * the scroll extent again. Executing turns the end of a logged URL back into a local file name,
 * moves that file into a folder of its own and starts it there.
 */
#include "ui/log_dialog.h"

#include <string>

#include "entry/local_names.h"
#include "entry/long_names.h"
#include "entry/transfer_state.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/transfer_log.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/list_extent.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

// Only the download log can execute; the upload log has neither the button nor the check box.
bool is_download_log(HWND dialog) {
    return GetDlgItem(dialog, IDC_LOG_EXECUTE) != nullptr;
}

void report_rewrite_failure(HWND dialog) {
    MessageBox(dialog, "File open error", "error", MB_OK | MB_TASKMODAL);
}

void init_log_dialog(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_LOG_LIST);
    LoadLogList(list, CurrentMode());
    SetListExtent(list, true);
    if (is_download_log(dialog)) {
        // Read from the profile at each opening, so the check box shows what close_log stored
        // last; without an entry it stays unchecked.
        settings.RemoveLog = GetProfileInt(PROFILE_SECTION, "RemoveLog", 0);
        if (settings.RemoveLog != 0) {
            SendDlgItemMessage(dialog, IDC_LOG_REMOVE, BM_SETCHECK, BST_CHECKED, 0);
        }
    }
}

// The list changes only once the file has: both keep showing the same log.
void clear_log(HWND dialog) {
    if (ClearLogFile(CurrentMode()) != 0) {
        report_rewrite_failure(dialog);
        return;
    }
    HWND list = GetDlgItem(dialog, IDC_LOG_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SetListExtent(list, true);
}

// The check box is saved only here. While the dialog is open, ExecuteLoggedFile asks the control
// itself and not settings.RemoveLog.
void close_log(HWND dialog) {
    if (is_download_log(dialog)) {
        settings.RemoveLog = static_cast<int>(SendDlgItemMessage(dialog, IDC_LOG_REMOVE, BM_GETCHECK, 0, 0));
        WriteProfileString(PROFILE_SECTION, "RemoveLog", std::to_string(settings.RemoveLog).c_str());
    }
    EndDialog(dialog, 0);
}

void execute_selected(HWND dialog) {
    const LRESULT selected = SendDlgItemMessage(dialog, IDC_LOG_LIST, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) {
        ExecuteLoggedFile(dialog, static_cast<int>(selected));
    }
}

// Only that line leaves the file, so records written by a run while the window is open stay.
void remove_executed_line(HWND dialog, int index, const std::string& line) {
    // The file is given the line's text and the list its index, because positions in the file may
    // have moved since the list was loaded.
    if (RemoveLogLine(line, CurrentMode()) != 0) {
        report_rewrite_failure(dialog);
        return;
    }
    HWND list = GetDlgItem(dialog, IDC_LOG_LIST);
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SetListExtent(list, true);
}

// The log keeps the URL as written; the download was named after its decoded path.
std::string logged_local_name(std::string segment) {
    if (!settings.LongNames) {
        // Without long names the segment goes to ShortName still percent-encoded; only the long
        // name path decodes it.
        return ShortName(segment);
    }
    if (PercentDecode(segment) != 0) {
        // A segment that cannot be decoded gives an empty name, which ExecuteLoggedFile takes as
        // nothing to open.
        return std::string();
    }
    const std::string name = MakeLongName(segment);
    return name.empty() ? ShortName(segment) : name;
}

}  // namespace

void ExecuteLoggedFile(HWND dialog, int index) {
    const std::string line = list_box_text(GetDlgItem(dialog, IDC_LOG_LIST), index);
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) {
        return;
    }
    // A URL ending in '/' names the directory's page, stored as index.htm like its download.
    const std::string name = logged_local_name(line.substr(slash + 1));
    if (name.empty()) {
        return;  // the URL names no file
    }
    const std::string source = settings.DOWNLOAD + "\\" + name;
    // The folder is the name up to its first dot. With DOWNLOAD as C:\DL, the file
    // C:\DL\tool.tar.gz moves to C:\DL\tool\tool.tar.gz.
    const std::string folder = settings.DOWNLOAD + "\\" + name.substr(0, name.find('.'));
    const std::string target = folder + "\\" + name;
    MakeDirectory(folder.c_str());  // it may exist from an earlier Execute
    // The result is not checked: after an earlier Execute the file is already in the folder, there
    // is nothing left to move, and ShellExecute finds it there.
    RenameFile(source.c_str(), target.c_str());
    const uintptr_t result =
        index_from_handle(ShellExecute(dialog, "open", name.c_str(), nullptr, folder.c_str(), SW_SHOW));
    // ShellExecute reports success with a value above 32; smaller values are error codes such as
    // SE_ERR_NOASSOC.
    if (result > 32) {
        if (IsDlgButtonChecked(dialog, IDC_LOG_REMOVE) == BST_CHECKED) {
            remove_executed_line(dialog, index, line);
        }
        return;
    }
    MessageBox(dialog,
               result == SE_ERR_NOASSOC ? "No executable is associated with this file type" : "Failed to run",
               "Warning", MB_OK | MB_TASKMODAL);
    // Puts the file back under its old path, so that the next attempt starts from the same place;
    // the folder stays.
    RenameFile(target.c_str(), source.c_str());
}

BOOL LOGDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        init_log_dialog(dialog);
        return FALSE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
        case IDC_LOG_CLEAR:
            clear_log(dialog);
            break;
        case IDC_LOG_CLOSE:
            close_log(dialog);
            break;
        case IDC_LOG_EXECUTE:
            execute_selected(dialog);
            break;
        case IDC_LOG_LIST:
            // The notification code is in the high word of lParam, while wParam carries the
            // control's number. The upload log's list reports double clicks too, but has nothing
            // to execute.
            if (HIWORD(lParam) == LBN_DBLCLK && is_download_log(dialog)) {
                execute_selected(dialog);
            }
            break;
        case IDC_LOG_HELP:
            WinHelp(dialog, settings.HelpFile.c_str(), HELP_CONTEXT, LOG_DIALOG_HELP_CONTEXT);
            break;
    }
    return FALSE;
}

int ShowLogDialog() {
    const char* name = CurrentMode() == MODE_SEND ? "UPLOADLOG" : "DOWNLOG";
    return DialogBox(appInstance, name, mainWindow, LOGDLGFUNC);
}
