// The connection's notifications, the connected step, the results of a transfer and the end of a run.
#include "transfer/connection_events.h"
#include "transfer/run.h"
#include "transfer/run_phase.h"

#include "entry/transfer_state.h"
#include "ftp/ftp_session.h"
#include "http/proxy_tunnel.h"
#include "net/connection.h"
#include "net/control_tls.h"
#include "net/server_trust.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "script/script_run.h"
#include "settings/settings.h"
#include "transfer/entry_ends.h"
#include "transfer/finish_entry.h"
#include "transfer/run_commands.h"
#include "transfer/transfer_start.h"
#include "windows/main_windows.h"

namespace {

void post_connect_failed(EntryStatus status, std::string reason = "") {
    PostOutcome(EntryOutcome{Outcome::connectFailed, status, false, std::move(reason)});
}

void stop_control_notifications() {
    socketApi.WSAAsyncSelect(transferState.controlSocket, mainWindow, 0, 0);
}

// The connected step has returned: it ended the entry when it failed or noted why it is over. A
// step that stalled, or whose entry ended while it waited, has nothing left to say: the stall watch
// has posted the end.
int report_step(uint16_t entrySerial, int result) {
    if (entrySerial != transferState.entrySerial || transferState.entryIndex < 0 || transferState.stalled) {
        return result;
    }
    if (result < 0) {
        post_connect_failed(STATUS_CONNECT_FAILED);
    } else if (NotedOutcome().kind != Outcome::none) {
        PostOutcome(NotedOutcome());
    }
    return result;
}

int repeat_limit() {
    return run.mode == MODE_RECEIVE ? settings.CycleDownload : settings.CycleUpload;
}

// Through the proxy, TLS with the server comes after the connect: for ftps:// once the login script
// has reached the server; else inside a CONNECT tunnel, for https:// and for the ftps:// and
// ftpes:// URLs that the walk sends that way.
int secure_through_proxy() {
    const ParsedUrl& url = transferState.url;
    if (!settings.Firewall) {
        return 0;
    }
    if (transferState.protocol == PROTOCOL_FTP) {
        if (url.scriptInUse) {
            return url.secure ? SecureControlConnection(transferState) : 0;
        }
        return OpenProxyTunnel(transferState);
    }
    return url.secure ? OpenProxyTunnel(transferState) : 0;
}

void close_run() {
    if (RunIsOpen()) {
        EnableWindow(modeList, TRUE);
        CloseRun();
    }
}

}  // namespace

void OnHostFound(WPARAM task, LPARAM reply) {
    if (!RunIsOpen() || task != transferState.lookupTask || task == 0) {
        return;  // a lookup of a run that has ended, or one that was superseded
    }
    transferState.lookupTask = 0;
    const int error = WSAGETASYNCERROR(reply);
    if (error == 0) {
        transferState.connectPortNetwork = socketApi.htons(transferState.connectPort);
        ConnectResolvedHost();
    } else if (error == WSAENOBUFS) {
        socketApi.WSACancelAsyncRequest(task);  // answered already; never let it write into the new block
        RestartHostLookup(transferState, WSAGETASYNCBUFLEN(reply));
    } else {
        transferState.report->status("Unknown site");
        post_connect_failed(STATUS_NO_SUCH_SITE, SocketErrorText(error));
    }
}

int ConnectResolvedHost() {
    const ConnectStart result = ConnectControlSocket(transferState);
    if (result == ConnectStart::failed) {
        FreeHostEntryBlock(transferState);
        transferState.report->status("Failed to connect");
        post_connect_failed(STATUS_CONNECT_FAILED);
        return -1;
    }
    if (result == ConnectStart::connected) {
        stop_control_notifications();
        const uint16_t entrySerial = transferState.entrySerial;
        return report_step(entrySerial, AfterConnect());
    }
    return 0;
}

void OnControlEvent(WPARAM socket, LPARAM event) {
    // Events of a socket that a cancelled or ended run has closed already belong to nobody.
    if (!RunIsOpen() || socket != transferState.controlSocket || socket == 0) {
        return;
    }
    switch (WSAGETSELECTEVENT(event)) {
        case FD_WRITE:
            transferState.controlWritable = 1;
            break;
        case FD_CONNECT: {
            if (transferState.controlHandshake != 0) {
                OnControlHandshake(WSAGETSELECTERROR(event));
                break;
            }
            const int error = WSAGETSELECTERROR(event);
            std::string refusal;
            if (error == WSAECERTIFICATE && TrustServerCertificate(transferState, socket, refusal)) {
                break;  // trusted by the user: the connect is reported again, without error
            }
            stop_control_notifications();
            if (error == 0) {
                const uint16_t entrySerial = transferState.entrySerial;
                report_step(entrySerial, AfterConnect());
            } else {
                const std::string text = refusal.empty() ? ConnectFailureText(transferState, error) : refusal;
                transferState.report->status(text);
                const bool certificate = error == WSAECERTIFICATE || error == WSAESECURECONNECTION;
                post_connect_failed(STATUS_CONNECT_FAILED, certificate ? text : SocketErrorText(error));
            }
            break;
        }
        default:
            break;
    }
}

void OnDataEvent(WPARAM socket, LPARAM event) {
    if (!RunIsOpen() || socket != transferState.dataSocket || socket == 0 ||
        WSAGETSELECTEVENT(event) != FD_CONNECT) {
        return;
    }
    if (WSAGETSELECTERROR(event) == 0) {
        transferState.dataConnected = 1;
    } else {
        // The FTP step waiting for this connection ends the entry with it.
        transferState.report->status("Failed to connect");
        NoteOutcome(EntryOutcome{Outcome::connectFailed, STATUS_CONNECT_FAILED, false,
                                 "data connection: " + SocketErrorText(WSAGETSELECTERROR(event))});
        transferState.dataConnectFailed = 1;
    }
}

int AfterConnect() {
    OpenReceiveBuffer(transferState);
    transferState.connected = 1;
    FreeHostEntryBlock(transferState);
    transferState.controlWritable = 1;
    if (settings.Firewall && transferState.url.scriptInUse &&
        RunLoginScript(transferState, mainWindow) == 0) {
        // A stall is the entry's end, which the stall watch has posted, not a failed script's end
        // of the run.
        if (transferState.stalled) {
            return -1;
        }
        transferState.report->status("Script failed");
        NoteOutcome(EntryOutcome{Outcome::cancelled});
        return 0;
    }
    const int secured = secure_through_proxy();
    if (secured < 0) {
        return secured;
    }
    const int login = FtpLogin(transferState);
    if (login < 0) {
        return login;
    }
    if (run.mode == MODE_RECEIVE) {
        transferState.report->status("Waiting for file..");
        return StartDownload();
    }
    transferState.report->status("Waiting to send..");
    return StartUpload();
}

void OnTransferDone(WPARAM code, LPARAM details) {
    // Results that arrive after their run or their entry has ended belong to nobody.
    const bool ends_entry = code != TR_END_OF_LIST && code != TR_CLOSE;
    if (!RunIsOpen() || (ends_entry && !OutcomeIsCurrent(code, details))) {
        return;
    }
    run.busy = 0;
    CloseTransferSockets(transferState);
    switch (code) {
        case TR_END_OF_LIST:
            if (run.cycleCount < repeat_limit()) {
                run.cycleCount += 1;
                run.walkIndex = 0;
                PostMessage(mainWindow, WM_COMMAND, NextEntryCommand(), 0);
                return;
            }
            ShowRunEnd();
            return;
        case TR_CLOSE:
            EndRun();
            return;
        default:
            FinishEntry(OutcomeFromMessage(code, details));
            return;
    }
}

void ShowRunEnd() {
    FlushQueueFile();
    HoldAppendedFiles(false);
    StopRunWork(RunSummary());
    MessageBeep(0);
    PostMessage(mainWindow, UM_RUN_ENDED, 0, 0);
}

void EndRun() {
    // A run cut short (Cancel, a list file that cannot be rewritten) has shown no end state yet.
    if (RunIsWorking()) {
        PostMessage(mainWindow, UM_RUN_ENDED, 0, 0);
    }
    FlushQueueFile();
    HoldAppendedFiles(false);
    close_run();
    if (transferState.lookupTask) {
        socketApi.WSACancelAsyncRequest(transferState.lookupTask);
        transferState.lookupTask = 0;
    }
    transferState.dataConnectFailed = 1;
}
