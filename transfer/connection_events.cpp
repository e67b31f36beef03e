// The connection's notifications, the connected step, the results of a transfer and the end of a run.
#include "transfer/connection_events.h"
#include "transfer/run.h"
#include "transfer/run_phase.h"

#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/ftp_session.h"
#include "http/proxy_tunnel.h"
#include "net/connection.h"
#include "net/control_tls.h"
#include "net/server_trust.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "script/script_run.h"
#include "settings/settings.h"
#include "transfer/entry_ends.h"
#include "transfer/finish_entry.h"
#include "transfer/run_commands.h"
#include "transfer/running_transfers.h"
#include "transfer/transfer_start.h"
#include "windows/main_windows.h"

namespace {

void post_connect_failed(Transfer& transfer, EntryStatus status, std::string reason = "") {
    PostOutcome(transfer, EntryOutcome{Outcome::connectFailed, status, false, std::move(reason)});
}

void stop_control_notifications(Transfer& transfer) {
    socketApi.WSAAsyncSelect(transfer.controlSocket, mainWindow, 0, 0);
}

// The connected step has returned what it makes of the entry. A step whose entry ended while it
// waited, or whose end was posted meanwhile (the stall watch, a Cancel), has nothing left to say; a
// wait that gave up otherwise, or a failure whose step left it open, failed the connect.
void report_step(Transfer& transfer, const StepResult& result) {
    if (transfer.entryIndex < 0 || EndPosted(transfer) || result.ok()) {
        return;
    }
    if (result.outcome.kind == Outcome::cancelled) {
        post_connect_failed(transfer, STATUS_CONNECT_FAILED);
        return;
    }
    PostOutcome(transfer, result.named(Outcome::connectFailed, STATUS_CONNECT_FAILED).outcome);
}

// The connect has succeeded: the whole connected step runs now, its message loops included, so
// the transfer is kept alive until it returns.
void run_connected_step(Transfer& transfer) {
    const std::shared_ptr<Transfer> kept = KeepTransfer(transfer);
    stop_control_notifications(transfer);
    report_step(transfer, AfterConnect(transfer));
}

int repeat_limit() {
    return run.mode == MODE_RECEIVE ? settings.CycleDownload : settings.CycleUpload;
}

// Through the proxy, TLS with the server comes after the connect: inside the CONNECT tunnel of the
// route; after a login script, for ftps:// once the script has reached the server and for https://
// inside a tunnel from there.
StepResult secure_through_proxy(Transfer& transfer) {
    switch (transfer.route.kind) {
        case RouteKind::tunnel:
            return OpenProxyTunnel(transfer);
        case RouteKind::loginScript:
            if (!transfer.url.secure) {
                return StepResult::goOn();
            }
            return transfer.protocol == PROTOCOL_FTP ? SecureControlConnection(transfer)
                                                     : OpenProxyTunnel(transfer);
        default:
            return StepResult::goOn();
    }
}

void close_run() {
    if (RunIsOpen()) {
        EnableWindow(modeList, TRUE);
        CloseRun();
    }
}

}  // namespace

void OnHostFound(WPARAM task, LPARAM reply) {
    Transfer* found = TransferForTask(task);
    if (!found || TransferEnded(*found)) {
        return;  // a lookup of a run that has ended, or one that was superseded
    }
    Transfer& transfer = *found;
    transfer.lookupTask = 0;
    const int error = WSAGETASYNCERROR(reply);
    if (error == 0) {
        transfer.connectPortNetwork = socketApi.htons(transfer.connectPort);
        ConnectResolvedHost(transfer);
    } else if (error == WSAENOBUFS) {
        socketApi.WSACancelAsyncRequest(task);  // answered already; never let it write into the new block
        RestartHostLookup(transfer, WSAGETASYNCBUFLEN(reply));
    } else {
        transfer.report->status("Unknown site");
        post_connect_failed(transfer, STATUS_NO_SUCH_SITE, SocketErrorText(error));
    }
}

void ConnectResolvedHost(Transfer& transfer) {
    const ConnectAttempt result = ConnectControlSocket(transfer);
    if (result.start == ConnectStart::failed) {
        FreeHostEntryBlock(transfer);
        transfer.report->status("Failed to connect");
        post_connect_failed(transfer, STATUS_CONNECT_FAILED, result.reason);
    } else if (result.start == ConnectStart::connected) {
        run_connected_step(transfer);
    }
}

void OnControlEvent(WPARAM socket, LPARAM event) {
    // Events of a socket that a cancelled or ended run has closed already belong to nobody.
    Transfer* found = TransferForSocket(socket);
    if (!found || TransferEnded(*found) || socket != found->controlSocket) {
        return;
    }
    Transfer& transfer = *found;
    switch (WSAGETSELECTEVENT(event)) {
        case FD_WRITE:
            transfer.controlWritable = true;
            break;
        case FD_CONNECT: {
            if (transfer.controlHandshake != 0) {
                OnControlHandshake(transfer, WSAGETSELECTERROR(event));
                break;
            }
            const int error = WSAGETSELECTERROR(event);
            std::string refusal;
            if (error == WSAECERTIFICATE && TrustServerCertificate(transfer, socket, refusal)) {
                break;  // trusted by the user: the connect is reported again, without error
            }
            if (error == 0) {
                run_connected_step(transfer);
            } else {
                stop_control_notifications(transfer);
                const std::string text = refusal.empty() ? ConnectFailureText(transfer, error) : refusal;
                transfer.report->status(text.c_str());
                const bool certificate = error == WSAECERTIFICATE || error == WSAESECURECONNECTION;
                post_connect_failed(transfer, STATUS_CONNECT_FAILED,
                                    certificate ? text : SocketErrorText(error));
            }
            break;
        }
        default:
            break;
    }
}

void OnDataEvent(WPARAM socket, LPARAM event) {
    Transfer* found = TransferForSocket(socket);
    if (!found || TransferEnded(*found) || socket != found->dataSocket ||
        WSAGETSELECTEVENT(event) != FD_CONNECT) {
        return;
    }
    Transfer& transfer = *found;
    if (WSAGETSELECTERROR(event) == 0) {
        transfer.dataLink = DataLink::open;
    } else {
        // The FTP step waiting for this connection ends the entry with it.
        transfer.report->status("Failed to connect");
        transfer.dataLinkFailure = "data connection: " + SocketErrorText(WSAGETSELECTERROR(event));
        transfer.dataLink = DataLink::failed;
    }
}

StepResult AfterConnect(Transfer& transfer) {
    OpenReceiveBuffer(transfer);
    SetPhase(transfer, Phase::login);
    FreeHostEntryBlock(transfer);
    transfer.controlWritable = true;
    if (transfer.route.kind == RouteKind::loginScript && RunLoginScript(transfer, mainWindow) == 0) {
        // A stall is the entry's end, which the stall watch has posted, not a failed script's end
        // of the run.
        if (EndPosted(transfer)) {
            return StepResult::Failure();
        }
        transfer.report->status("Script failed");
        // The run ends, as a Cancel ends it, which a cancel from a step does not mean.
        if (transfer.entryIndex >= 0) {
            PostOutcome(transfer, EntryOutcome{Outcome::cancelled});
        }
        return StepResult::goOn();
    }
    if (const StepResult secured = secure_through_proxy(transfer); !secured.ok()) {
        return secured;
    }
    if (const StepResult login = FtpLogin(transfer); !login.ok()) {
        return login;
    }
    if (run.mode == MODE_RECEIVE) {
        transfer.report->status("Waiting for file..");
        return StartDownload(transfer);
    }
    transfer.report->status("Waiting to send..");
    return StartUpload(transfer);
}

void OnTransferDone(WPARAM code, LPARAM serial) {
    if (!RunIsOpen()) {
        return;
    }
    // Results that arrive after their transfer has ended find none and belong to nobody. A cancel
    // always counts, since it ends the run, not an entry.
    Transfer* ending =
        code == TR_CANCELLED ? CurrentTransfer() : TransferForSerial(static_cast<uint16_t>(serial));
    const bool endsEntry = code != TR_END_OF_LIST && code != TR_CLOSE;
    if (endsEntry && !ending) {
        return;
    }
    run.busy = 0;
    const std::shared_ptr<Transfer> kept = ending ? KeepTransfer(*ending) : nullptr;
    if (Transfer* current = CurrentTransfer()) {
        CloseTransferSockets(*current);
    }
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
        case TR_CANCELLED:
            if (ending) {
                FinishEntry(*ending, EntryOutcome{Outcome::cancelled});
            } else {
                EndRun();
            }
            return;
        default:
            FinishEntry(*ending, ending->posted);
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
    if (Transfer* current = CurrentTransfer()) {
        ReleaseTransfer(*current);
    }
}
