#include "ui/log_dialog.h"

#include <string>

#include "entry/download_index.h"
#include "entry/local_names.h"
#include "entry/own_files.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/list_extent.h"
#include "queue/transfer_log.h"
#include "resources/dialogs/log_ids.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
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

constexpr const char* FILE_GONE_TEXT = "The file is no longer in the download directory";

// What follows the record's stamp and its four spaces.
std::string logged_url(const std::string& line) {
    const size_t gap = line.find("    ");
    return gap == std::string::npos ? std::string() : line.substr(gap + 4);
}

// The name the download of `url` really got, from the download folder's index: a name made from
// the URL again could be another URL's file, or one of the program's own. Empty when it has none.
std::string downloaded_name(const std::string& url) {
    const DownloadIndex index = ReadDownloadIndex(settings.DOWNLOAD);
    const DownloadIndexEntry* entry = index.latestOf(DownloadIndexUrl(url));
    if (entry == nullptr || IsOwnFileName(entry->name, IsProgramFolder(settings.DOWNLOAD))) {
        return std::string();
    }
    return entry->name;
}

bool exists(const std::string& path) {
    return FileExists(path.c_str()) != FALSE;
}

}  // namespace

void ExecuteLoggedFile(HWND dialog, int index) {
    const std::string line = list_box_text(GetDlgItem(dialog, IDC_LOG_LIST), index);
    const std::string url = logged_url(line);
    if (url.empty()) {
        return;
    }
    const std::string name = downloaded_name(url);
    const std::string source = settings.DOWNLOAD + "\\" + name;
    const std::string base = ExecuteFolderName(name);
    // "README" or ".profile" would need a folder that is the file itself, or the download directory.
    const bool ownFolder = !base.empty();
    const std::string folder = ownFolder ? settings.DOWNLOAD + "\\" + base : settings.DOWNLOAD;
    const std::string target = folder + "\\" + name;
    // An earlier Execute may have moved it into its folder already.
    if (name.empty() || (!exists(source) && !exists(target))) {
        MessageBox(dialog, FILE_GONE_TEXT, "Warning", MB_OK | MB_TASKMODAL);
        return;
    }
    bool madeFolder = false;
    bool moved = false;
    std::string openIn = folder;
    if (exists(source)) {
        madeFolder = ownFolder && MakeDirectory(folder.c_str());
        moved = ownFolder && RenameFile(source.c_str(), target.c_str());
        // The folder holds an older file of that name: this one opens where it is.
        openIn = moved ? folder : settings.DOWNLOAD;
    }
    const uintptr_t result =
        index_from_handle(ShellExecute(dialog, "open", name.c_str(), nullptr, openIn.c_str(), SW_SHOW));
    if (result > 32) {
        if (IsDlgButtonChecked(dialog, IDC_LOG_REMOVE) == BST_CHECKED) {
            remove_executed_line(dialog, index, line);
        }
    } else {
        MessageBox(
            dialog,
            result == SE_ERR_NOASSOC ? "No executable is associated with this file type" : "Failed to run",
            "Warning", MB_OK | MB_TASKMODAL);
        // Nothing stays behind from an Execute that opened nothing.
        if (moved) {
            RenameFile(target.c_str(), source.c_str());
            moved = false;
        }
    }
    if (madeFolder && !moved) {
        RemoveDirectory(folder.c_str());
    }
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
