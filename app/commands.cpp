// The main window's commands, by number.
#include "app/child_windows.h"
#include "app/main_window.h"
#include "platform/core/user.h"
#include "transfer/run_commands.h"
#include "transfer/transfer_state.h"

namespace {

constexpr UINT CMD_EXIT = 11;
constexpr UINT CMD_SELECT_ALL = 121;
constexpr UINT CMD_MODE = MODE_LIST_ID;

void select_all() {
    const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        SendMessage(queueList, LB_SETSEL, TRUE, i);
    }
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
        case CMD_SELECT_ALL:
            select_all();
            return true;
        case CMD_MODE:
            mode_list_notification(lParam);
            return true;
        default:
            return OnRunCommand(command);
    }
}
