// The main window's commands, by number.
#include "app/child_windows.h"
#include "app/drop_window.h"
#include "app/main_window.h"
#include "entry/progress_window.h"
#include "entry/transfer_state.h"
#include "platform/core/user.h"
#include "platform/shell/shell.h"
#include "queue/queue_file.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/about_dialog.h"
#include "ui/list_extent.h"
#include "ui/log_dialog.h"
#include "ui/new_dialog.h"
#include "ui/paste.h"
#include "ui/schedule_commands.h"
#include "ui/settings_dialog.h"

namespace {

constexpr UINT CMD_EXIT = 11;
constexpr UINT CMD_PASTE = 112;
constexpr UINT CMD_DELETE = 115;
constexpr UINT CMD_CONFIG = 118;
constexpr UINT CMD_ABOUT = 3001;
constexpr UINT CMD_NEW = 119;
constexpr UINT CMD_SHOW_LOG = 120;
constexpr UINT CMD_SELECT_ALL = 121;
constexpr UINT CMD_HELP = 5006;
constexpr UINT CMD_MODE = MODE_LIST_ID;

void select_all() {
    const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        SendMessage(queueList, LB_SETSEL, TRUE, i);
    }
}

// Removes the selected entries from list and queue file, lowest first, keeping the others' order.
void delete_selected() {
    if (ProgressWindow()) {
        MessageBeep(0);
        return;
    }
    const LRESULT selected = SendMessage(queueList, LB_GETSELCOUNT, 0, 0);
    for (LRESULT n = 0; n < selected; ++n) {
        const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
        int lowest = 0;
        while (lowest < count && SendMessage(queueList, LB_GETSEL, static_cast<WPARAM>(lowest), 0) <= 0) {
            ++lowest;
        }
        if (lowest == count || DeleteQueueRecord(lowest, CurrentMode()) < 0) {
            break;  // the file could not be changed: the list keeps the entry too
        }
        SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(lowest), 0);
    }
    SetListExtent(queueList, false);
}

void mode_list_notification(LPARAM lParam) {
    if (HIWORD(lParam) != CBN_SELCHANGE) {
        return;
    }
    const LRESULT selection = SendMessage(modeList, CB_GETCURSEL, 0, 0);
    if (selection == 0 || selection == 1) {
        ApplyMode(static_cast<int>(selection));
    }
}

}  // namespace

bool OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const UINT command = static_cast<UINT>(wParam);
    switch (command) {
        case CMD_EXIT:
            PostMessage(hwnd, WM_CLOSE, 0, 0);
            return true;
        case QUEUE_LIST_ID:
        case 1006:
            return true;
        case CMD_NEW:
            ShowNewDialog(true);
            return true;
        case CMD_DELETE:
            delete_selected();
            return true;
        case CMD_SHOW_LOG:
            ShowLogDialog();
            return true;
        case CMD_HELP:
            WinHelp(hwnd, settings.HelpFile.c_str(), HELP_INDEX, 0);
            return true;
        case CMD_SELECT_ALL:
            select_all();
            return true;
        case CMD_MODE:
            mode_list_notification(lParam);
            return true;
        case CMD_DROP_WINDOW:
            BecomeDropWindow(hwnd);
            return true;
        case CMD_PASTE:
            PasteFromClipboard(hwnd);
            return true;
        case CMD_CONFIG:
            ShowSettingsDialog();
            return true;
        case CMD_ABOUT:
            ShowAboutDialog();
            return true;
        case CMD_RECEIVE_LATER:
            OnReceiveLater();
            return true;
        case CMD_SEND_LATER:
            OnSendLater();
            return true;
        default:
            return OnRunCommand(command);
    }
}
