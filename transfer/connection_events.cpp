// The connection's notifications, the connected step, the results of a transfer and the end of a run.
#include "transfer/connection_events.h"

#include "app/child_windows.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "ftp/ftp_session.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "queue/queue_line.h"
#include "script/script_run.h"
#include "transfer/progress_window.h"
#include "transfer/run_commands.h"
#include "transfer/transfer_start.h"
#include "transfer/transfer_state.h"

namespace {

constexpr UINT FIRST_TRANSFER_TIMER = 1;
constexpr UINT LAST_TRANSFER_TIMER = 28;
constexpr UINT RECEIVE_LATER_TIMER = 24;
constexpr UINT SEND_LATER_TIMER = 25;

void post_result(TransferResult code) {
    PostMessage(mainWindow, UM_TRANSFER_DONE, code, 0);
}

void stop_control_notifications() {
    socketApi.WSAAsyncSelect(transferState.controlSocket, mainWindow, 0, 0);
}

// The connected step ran into a failure: report it unless the step reported the entry itself.
void after_connect_and_report() {
    if (AfterConnect() < 0 && !transferState.entryReported) {
        post_result(TR_CONNECT_FAILED);
    }
}

int repeat_limit() {
    return transferState.mode == MODE_RECEIVE ? settings.CycleDownload : settings.CycleUpload;
}

void close_progress_window() {
    if (transferState.progressWindow) {
        EnableWindow(modeList, TRUE);
        CloseProgressWindow();
    }
}

}  // namespace

void OnHostFound(WPARAM task, LPARAM reply) {
    if (!transferState.progressWindow || task != transferState.lookupTask || task == 0) {
        return;  // a lookup of a run that has ended, or one that was superseded
    }
    transferState.lookupTask = 0;
    const int error = WSAGETASYNCERROR(reply);
    if (error == 0) {
        transferState.connectPortNetwork = socketApi.htons(transferState.connectPort);
        ConnectResolvedHost();
    } else if (error == WSAENOBUFS) {
        socketApi.WSACancelAsyncRequest(task);  // answered already; never let it write into the new block
        RestartHostLookup(WSAGETASYNCBUFLEN(reply));
    } else {
        SetEntryStatus(STATUS_NO_SUCH_SITE);
        transferState.entryMarked = 1;
        SetProgressStatus("Unknown site");
        post_result(TR_CONNECT_FAILED);
    }
}

int ConnectResolvedHost() {
    const int result = ConnectControlSocket();
    if (result < 0) {
        FreeHostEntryBlock();
        SetProgressStatus("Failed to connect");
        post_result(TR_ENTRY_FAILED);
        return -1;
    }
    if (result == 2) {
        stop_control_notifications();
        const int connected = AfterConnect();
        if (connected < 0 && !transferState.entryReported) {
            post_result(TR_CONNECT_FAILED);
        }
        return connected;
    }
    return 0;
}

void OnControlEvent(WPARAM socket, LPARAM event) {
    // Events of a socket that a cancelled or ended run has closed already belong to nobody.
    if (!transferState.progressWindow || socket != transferState.controlSocket || socket == 0) {
        return;
    }
    switch (WSAGETSELECTEVENT(event)) {
        case FD_WRITE:
            transferState.controlWritable = 1;
            break;
        case FD_CONNECT:
            stop_control_notifications();
            if (WSAGETSELECTERROR(event) == 0) {
                after_connect_and_report();
            } else {
                SetProgressStatus("Failed to connect");
                post_result(TR_CONNECT_FAILED);
            }
            break;
        default:
            break;
    }
}

void OnDataEvent(WPARAM socket, LPARAM event) {
    if (!transferState.progressWindow || socket != transferState.dataSocket || socket == 0 ||
        WSAGETSELECTEVENT(event) != FD_CONNECT) {
        return;
    }
    if (WSAGETSELECTERROR(event) == 0) {
        transferState.dataConnected = 1;
    } else {
        SetProgressStatus("Failed to connect");
        post_result(TR_CONNECT_FAILED);
        transferState.dataConnectFailed = 1;
    }
}

int AfterConnect() {
    OpenReceiveBuffer();
    transferState.connected = 1;
    FreeHostEntryBlock();
    transferState.controlWritable = 1;
    if (settings.Firewall && transferState.url.scriptInUse && RunLoginScript(mainWindow) == 0) {
        SetProgressStatus("Script failed");
        post_result(TR_CANCELLED);
        transferState.entryReported = 1;
        return 0;
    }
    const int login = FtpLogin();
    if (login < 0) {
        return login;
    }
    if (transferState.mode == MODE_RECEIVE) {
        SetProgressStatus("Waiting for file..");
        return StartDownload();
    }
    SetProgressStatus("Waiting to send..");
    return StartUpload();
}

void OnTransferDone(WPARAM code) {
    // Results that arrive after their run has ended belong to nobody.
    if (!transferState.progressWindow) {
        return;
    }
    transferState.busy = 0;
    CloseTransferSockets();
    switch (code) {
        case TR_CANCELLED:
            // Cancelled before the walk took an entry (during its password question), nothing is
            // marked: walkIndex - 1 is then the entry before, which this run has finished with.
            if (transferState.walkIndex > 0 && transferState.entryStarted) {
                SetEntryStatus(STATUS_USER_CANCELLED);
            }
            EndRun();
            return;
        case TR_END_OF_LIST:
            if (transferState.cycleCount < repeat_limit()) {
                transferState.cycleCount += 1;
                transferState.walkIndex = 0;
                PostMessage(mainWindow, WM_COMMAND, NextEntryCommand(), 0);
                return;
            }
            EndRun();
            return;
        case TR_CLOSE:
            EndRun();
            return;
        default:
            break;
    }
    if (code == TR_CONNECT_FAILED && !transferState.entryMarked) {
        SetEntryStatus(STATUS_CONNECT_FAILED);
    }
    const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    if (count > transferState.walkIndex) {
        PostMessage(mainWindow, WM_COMMAND, NextEntryCommand(), 0);
    } else if (count > 0) {
        post_result(TR_END_OF_LIST);
    } else {
        close_progress_window();
    }
}

void EndRun() {
    close_progress_window();
    if (transferState.lookupTask) {
        socketApi.WSACancelAsyncRequest(transferState.lookupTask);
        transferState.lookupTask = 0;
    }
    transferState.dataConnectFailed = 1;
}

int CloseTransferSockets() {
    transferState.busy = 0;
    if (transferState.protocol == PROTOCOL_FTP) {
        for (uintptr_t* s : {&transferState.dataSocket, &transferState.listenSocket}) {
            if (*s) {
                socketApi.closesocket(*s);
                *s = 0;
            }
        }
    } else {
        transferState.dataSocket = 0;  // the control socket itself, closed below
    }
    CloseControlSocket();
    if (transferState.connected) {
        transferState.connected = 0;
        for (UINT id = FIRST_TRANSFER_TIMER; id <= LAST_TRANSFER_TIMER; ++id) {
            if (id != RECEIVE_LATER_TIMER && id != SEND_LATER_TIMER) {
                KillTimer(mainWindow, id);
            }
        }
    }
    return 0;
}
