// The main window procedure: the one entry for commands and events.
#include "app/child_windows.h"
#include "app/command_line_urls.h"
#include "app/ctl3d_binding.h"
#include "app/drop_window.h"
#include "app/entry_commands.h"
#include "app/main_window.h"
#include "entry/transfer.h"
#include "net/data_pumps.h"
#include "platform/core/user.h"
#include "platform/shell/hand_over.h"
#include "platform/shell/shell.h"
#include "resources/ids.h"
#include "script/script_wait.h"
#include "settings/settings.h"
#include "transfer/completion.h"
#include "transfer/connection_events.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "transfer/stall_watch.h"
#include "transfer/transfer_timers.h"
#include "ui/command_help.h"
#include "ui/list_drawing.h"
#include "ui/list_status.h"
#include "ui/run_end.h"
#include "ui/schedule_commands.h"
#include "ui/toolbar_drawing.h"

namespace {

constexpr DWORD DROP_WINDOW_HELP_CONTEXT = 30;
constexpr WORD MENU_CLOSED_FLAGS = 0xFFFF;

// Minimizing leaves the stored client rectangle and the layout as they were. A size message can
// also arrive before the list exists, and then only the rectangle is recorded.
void on_size(HWND hwnd, WPARAM type) {
    if (type == SIZE_MINIMIZED) {
        return;
    }
    GetClientRect(hwnd, &mainWindowState.clientRect);
    if (queueList) {
        LayoutChildren(hwnd);
    }
}

// The low word of lParam holds the item's flags, the rest the menu's handle (0 once the menu closed).
// A popup reports its own handle in wParam, which could equal some command's number, so it shows
// no text.
void on_menu_select(HWND hwnd, WPARAM item, LPARAM lParam) {
    const WORD flags = LOWORD(lParam);
    // The shift leaves the bits above the flags. Closing the menu gives flags 0xFFFF and handle 0,
    // and both are needed to count as closed.
    const uintptr_t menu = static_cast<uintptr_t>(lParam) >> 16;
    const bool closed = flags == MENU_CLOSED_FLAGS && menu == 0;
    // A window without a menu yields handle 0, so without the first test item 0 would be taken for
    // the main menu.
    const bool mainMenu = item != 0 && item == index_from_handle(GetMenu(hwnd));
    // 0xFFFF has the MF_POPUP bit set as well, so the popup test has to leave that value out.
    if (closed || mainMenu || (flags != MENU_CLOSED_FLAGS && (flags & MF_POPUP))) {
        ClearHelpArea();
        return;
    }
    ShowCommandHelp(static_cast<UINT>(item));
}

// The list and the toolbar buttons both draw themselves, and the control's identifier tells them
// apart. TRUE reports the item as drawn.
LRESULT on_draw_item(const DRAWITEMSTRUCT* item) {
    if (item->CtlID == QUEUE_LIST_ID) {
        DrawListItem(item->hwndItem, item);
    } else {
        DrawToolbarButton(item);
    }
    return TRUE;
}

LRESULT on_measure_item(HWND hwnd, MEASUREITEMSTRUCT* measure) {
    if (measure->CtlID != QUEUE_LIST_ID) {
        return 0;
    }
    // The list is still being created: it is found by its identifier, not yet by queueList.
    MeasureListItem(GetDlgItem(hwnd, QUEUE_LIST_ID), measure);
    return TRUE;
}

// False for system commands left to DefWindowProc.
bool on_system_command(HWND hwnd, WPARAM command) {
    // Both commands come from the items that AppendDropWindowSystemMenu adds. Moving, closing and
    // the other standard ones must get false, or the system menu would stop working.
    switch (command) {
        case SC_DROP_HELP:
            WinHelp(hwnd, settings.HelpFile.c_str(), HELP_CONTEXT, DROP_WINDOW_HELP_CONTEXT);
            return true;
        case SC_SWITCH_MODE:
            SwitchDropWindowMode(hwnd);
            return true;
        default:
            return false;
    }
}

}  // namespace

// A case that returns has settled the message, and its value goes back to the sender. A case that
// breaks falls through to DefWindowProc at the end, which supplies the standard behaviour. A new
// case must choose between the two, since returning 0 for a message the system still has to
// process suppresses that processing.
LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // A result of -1, given when another program holds the directory, makes CreateWindow
            // fail, and StartProgram then returns nullptr.
            return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_CLOSE:
            // DefWindowProc would destroy the window here. Returning 0 instead lets OnClose keep
            // it open, as it does during a run or when the user answers No.
            OnClose(hwnd);
            return 0;
        case WM_QUERYENDSESSION:
            // The window is already torn down when this returns TRUE.
            return OnQueryEndSession(hwnd);
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        case WM_SYSCOLORCHANGE:
            Ctl3dSysColorChange();
            return 0;
        case WM_SIZE:
            on_size(hwnd, wParam);
            return 0;
        case UM_DATA_RECV:
            OnDataReceive(wParam, lParam);
            return 0;
        case UM_DATA_SEND:
            OnDataSend(wParam, lParam);
            return 0;
        case UM_HOST_FOUND:
            OnHostFound(wParam, lParam);
            return 0;
        case UM_CTRL_EVENT:
            OnControlEvent(wParam, lParam);
            return 0;
        case UM_DATA_EVENT:
            OnDataEvent(wParam, lParam);
            return 0;
        case UM_TRANSFER_DONE:
            OnTransferDone(wParam, lParam);
            ShowSelectionCount();
            return 0;
        case UM_RUN_ENDED:
            OnRunEnded();
            return 0;
        case UM_HAND_OVER:
            // ProgramEntry names this message to ListenForHandOver, so URLs from a later start
            // take the same path as those on the command line.
            AddCommandLineUrls(TakeHandedOverTexts());
            ShowSelectionCount();
            return 0;
        case WM_TIMER:
            // 6 times out a login script's WAITSTRING, 20 paces a transfer under the speed limit, 24
            // and 25 start scheduled runs, 26 watches for a stalled transfer, 29 retries handed-over
            // URLs; others are ignored.
            OnTransferTimer(hwnd, static_cast<UINT>(wParam));
            OnScheduleTimer(static_cast<UINT>(wParam));
            OnHandOverTimer(static_cast<UINT>(wParam));
            return 0;
        case WM_DROPFILES:
            // OnDropFiles also releases the drop handle, so it must not be used afterwards.
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            ShowSelectionCount();
            return 0;
        case WM_COMMAND: {
            // Any command may change the list or its marks, the list's own notifications included.
            const bool handled = OnCommand(hwnd, wParam, lParam);
            ShowSelectionCount();
            if (handled) {
                return 0;
            }
            break;
        }
        case WM_SYSCOMMAND:
            if (on_system_command(hwnd, wParam)) {
                return 0;
            }
            break;
        case WM_CONTEXTMENU:
            if (wParam == index_from_handle(queueList)) {
                // The menu acts on the row with the caret. On an empty list ShowEntryMenu finds no
                // such entry and opens nothing.
                ShowEntryMenu(static_cast<int>(SendMessage(queueList, LB_GETCARETINDEX, 0, 0)),
                              static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
                return 0;
            }
            break;
        case WM_MENUSELECT:
            on_menu_select(hwnd, wParam, lParam);
            return 0;
        case WM_DRAWITEM:
            return on_draw_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_MEASUREITEM:
            return on_measure_item(hwnd, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case WM_SETCURSOR:
            // The high word holds the mouse message that caused this one, and wParam the window
            // under the pointer. Help follows plain movement, not clicks.
            if (HIWORD(lParam) == WM_MOUSEMOVE) {
                ShowPointedButtonHelp(reinterpret_cast<HWND>(wParam));
            }
            // TRUE stops DefWindowProc from setting the class cursor, so the cursor already shown
            // stays while a run starts.
            if (RunIsStarting()) {
                return TRUE;
            }
            break;
        case WM_PAINT:
            // The normal window breaks to DefWindowProc, which validates the area. Without that,
            // WM_PAINT would keep coming.
            if (IsDropWindow()) {
                PaintDropWindow(hwnd);
                return 0;
            }
            break;
        case WM_GETMINMAXINFO:
            if (IsDropWindow()) {
                LimitDropWindowSize(reinterpret_cast<MINMAXINFO*>(lParam));
                return 0;
            }
            break;
        case WM_MOVE:
            if (IsDropWindow()) {
                KeepDropWindowPosition(hwnd);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            // No mode test is needed: register_main_class gives CS_DBLCLKS only to the drop
            // window's class, and without that style Windows sends no double clicks.
            RestoreNormalWindow(hwnd);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
