// The ways out: the close request, the end of the session and the destruction of the main window.
#include "app/child_windows.h"
#include "app/ctl3d_binding.h"
#include "app/main_window.h"
#include "app/window_geometry.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "transfer/connection_events.h"
#include "transfer/run.h"
#include "transfer/running_transfers.h"
#include "transfer/schedule.h"
#include "ui/drop_target.h"
#include "windows/ui_resources.h"

namespace {

void tear_down(HWND hwnd) {
    RememberWindowRect(hwnd);
    DestroyIcon(uiResources.classIcon);
    uiResources.classIcon = nullptr;
    for (HWND& child : childWindows) {
        DestroyWindow(child);
    }
    DeleteUiResources();
    DestroyWindow(hwnd);
}

void close_connected_transfer() {
    if (Transfer* transfer = CurrentTransfer(); transfer && ControlConnected(*transfer)) {
        CloseTransferSockets(*transfer);
    }
}

}  // namespace

void OnClose(HWND hwnd) {
    if (RunIsOpen()) {
        MessageBeep(0);
        return;
    }
    close_connected_transfer();
    if (schedule.receiveScheduled || schedule.sendScheduled) {
        const int answer =
            MessageBox(hwnd, "Your file transfer is scheduled at a later time. Do you still want to exit?",
                       "Message", MB_YESNO | MB_ICONINFORMATION | MB_TASKMODAL);
        if (answer == IDNO) {
            return;
        }
    }
    // The drop window keeps its menu off the window; either way this is the one to destroy.
    if (mainWindowState.menu) {
        SetMenu(hwnd, nullptr);
        DestroyMenu(mainWindowState.menu);
        mainWindowState.menu = nullptr;
    }
    tear_down(hwnd);
}

BOOL OnQueryEndSession(HWND hwnd) {
    close_connected_transfer();
    tear_down(hwnd);
    return TRUE;
}

void OnDestroy(HWND hwnd) {
    RevokeDropTarget(hwnd);
    // A pending host lookup is cancelled through the library, so the blocks go while it is bound.
    EndTransfers();
    ReleaseSocketLibrary();
    PostQuitMessage(0);
    RestorePanelProcedures();
    UnbindCtl3d(appInstance);
    UnlockProgramDirectory();
}
