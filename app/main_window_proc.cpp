// The main window procedure: the one entry for commands and events.
#include "app/child_windows.h"
#include "app/ctl3d_binding.h"
#include "app/main_window.h"
#include "platform/core/user.h"
#include "transfer/completion.h"
#include "transfer/connection_events.h"
#include "transfer/transfer_state.h"

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_CLOSE:
            OnClose(hwnd);
            return 0;
        case WM_QUERYENDSESSION:
            return OnQueryEndSession(hwnd);
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        case WM_SYSCOLORCHANGE:
            Ctl3dSysColorChange();
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                GetClientRect(hwnd, &mainWindowState.clientRect);
                if (queueList) {
                    LayoutChildren(hwnd);
                }
            }
            return 0;
        case UM_DATA_RECV:
            OnDataReceive(lParam);
            return 0;
        case UM_DATA_SEND:
            OnDataSend(lParam);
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
            OnTransferDone(wParam);
            return 0;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COMMAND:
            if (OnCommand(hwnd, wParam, lParam)) {
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
