// The end of an entry's data transfer: logged and removed when it succeeded, marked when not, and
// the walk goes on or the run shows "Done".
#include "transfer/completion.h"

#include "entry/local_names.h"
#include "entry/server_time.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "entry/transfer_progress.h"
#include "ftp/ftp_end.h"
#include "net/connection.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/winsock/winsock.h"
#include "settings/settings.h"
#include "transfer/connection_events.h"
#include "transfer/digest_check.h"
#include "transfer/finish_entry.h"
#include "transfer/pump_completion.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "transfer/run_phase.h"
#include "transfer/running_transfers.h"
#include "windows/main_windows.h"

namespace {

bool ftp_text(Transfer& transfer) {
    return transfer.protocol == PROTOCOL_FTP && transfer.transferType == TRANSFER_TEXT;
}

// A download of known size that ended short did not complete, whatever the pump says; nor did one
// that brought more than the size, as a server does that ignored REST. FTP's sizes in ASCII type
// count the line ends on the wire, which the local file holds in its own convention.
bool size_disagrees(Transfer& transfer) {
    if (run.mode != MODE_RECEIVE || transfer.fileSize <= 0 || ftp_text(transfer)) {
        return false;
    }
    return transfer.bytePosition != transfer.fileSize;
}

// A resumed FTP download to which the server confirmed that nothing was left: the local file was
// whole already. (With SIZE's answer this is found before RETR.)
bool found_complete(Transfer& transfer) {
    return transfer.protocol == PROTOCOL_FTP && transfer.resuming &&
           transfer.bytePosition == transfer.startPosition && transfer.startPosition > 0;
}

// The end of the data is no success yet: an FTP server must confirm it and the sizes must agree.
// `reason` holds why the data stopped, when they broke off, and gets why the end failed.
TransferEnd checked(Transfer& transfer, TransferEnd end, std::string& reason) {
    if (end != TransferEnd::complete || run.mode != MODE_RECEIVE || transfer.cancelRequested) {
        return end;
    }
    // The server's own words on the end come first: a 426 says more than the count of bytes.
    if (transfer.protocol == PROTOCOL_FTP) {
        if (const StepResult ended = AfterDataCut(EndFtpDownload(transfer), reason); !ended.ok()) {
            reason = ended.outcome.reason;
            return TransferEnd::failed;
        }
    }
    if (size_disagrees(transfer)) {
        if (reason.empty()) {
            reason = (transfer.bytePosition < transfer.fileSize ? "connection closed after " : "got ") +
                     std::to_string(transfer.bytePosition) + " of " + std::to_string(transfer.fileSize) +
                     " bytes";
        }
        return TransferEnd::failed;
    }
    return TransferEnd::complete;
}

// The refresh leaves the status line alone: a failure's own text ("File write error", "Lost
// connection") stays there until the next entry begins.
void record_failure(Transfer& transfer, const StepResult& cause, std::string reason,
                    EntryStatus status = STATUS_LOST_CONNECTION) {
    FinishEntry(transfer, FirstCause(cause, StepResult::Failed(status, std::move(reason))).outcome);
    transfer.fileSize = 0;
    UpdateFigures(transfer);
}

// A connection that broke off after the whole announced length has lost nothing of the file; one
// short of it has. Without a length, a TLS stream that ended without close_notify may be whole: a
// forged end would also need the control connection, which TLS protects, so the FTP server's final
// reply decides (checked). The pump's last call was the read that found the cut, so the socket
// layer's last error still names it. Any other break without a length has lost something.
TransferEnd end_of_pump(Transfer& transfer, Pump result) {
    const bool wholeLength =
        run.mode == MODE_RECEIVE && transfer.fileSize > 0 && transfer.bytePosition >= transfer.fileSize;
    const bool replyDecides = transfer.protocol == PROTOCOL_FTP && transfer.fileSize <= 0 &&
                              socketApi.WSAGetLastError() == WSAETLSCUT;
    return result == Pump::done || (result == Pump::cut && (wholeLength || replyDecides))
               ? TransferEnd::complete
               : TransferEnd::failed;
}

// After the file is closed, since a write would set the time anew. A time the file cannot take
// costs the download nothing.
void keep_server_time(Transfer& transfer) {
    if (settings.KeepServerTimes && IsUsableServerTime(transfer.serverTime, GetUtcSeconds())) {
        SetFileModifiedTime(transfer.localPath.c_str(), transfer.serverTime);
    }
}

}  // namespace

void CompleteTransfer(Transfer& transfer, TransferEnd end, std::string reason, const StepResult& cause) {
    end = checked(transfer, end, reason);
    const bool completeAlready =
        end == TransferEnd::complete && run.mode == MODE_RECEIVE && found_complete(transfer);
    transfer.pump.buffer->fillCount = 0;
    transfer.bytePosition = 0;
    transfer.startPosition = 0;
    CloseTransferSockets(transfer);
    run.busy = 0;
    SetPhase(transfer, Phase::ended);
    MessageBeep(0);
    if (transfer.cancelRequested) {
        StopRunWork("");
        return;
    }
    if (end == TransferEnd::failed) {
        record_failure(transfer, cause, reason);
        return;
    }
    if (!completeAlready && run.mode == MODE_RECEIVE) {
        keep_server_time(transfer);
    }
    if (run.mode == MODE_RECEIVE) {
        // Why the data stopped came first; the digest's mismatch only says why when nothing did.
        if (const StepResult digest = CheckReceivedDigest(transfer); !digest.ok()) {
            record_failure(transfer, cause, reason.empty() ? digest.outcome.reason : reason,
                           STATUS_CHECKSUM_MISMATCH);
            return;
        }
    }
    if (completeAlready) {
        transfer.report->status("File Exists");
    }
    FinishEntry(transfer,
                EntryOutcome{completeAlready ? Outcome::fileExists : Outcome::done, STATUS_LOST_CONNECTION,
                             false, cause.outcome.reason.empty() ? reason : cause.outcome.reason});
}

void AfterPumpTurn(Transfer& transfer, const PumpResult& result, const StepResult& cause) {
    if (result != Pump::wait) {
        CompleteTransfer(transfer, end_of_pump(transfer, result.kind), result.reason, cause);
    }
}

namespace {

void receive_turn(Transfer& transfer, LPARAM event) {
    if (transfer.cancelRequested) {
        CompleteTransfer(transfer, TransferEnd::failed);
        return;
    }
    // A notification of a transfer that has ended, or of a data connection closed while its final
    // reply is awaited.
    if (!ControlConnected(transfer) || !transfer.dataSocket) {
        return;
    }
    const WORD what = WSAGETSELECTEVENT(event);
    if (what != FD_READ && what != FD_CLOSE) {
        return;
    }
    // The sender's close is read like data, so that a download of unknown size read to its end
    // counts as complete and bytes still held reach the file before the end is judged.
    PumpResult result = ReceiveData(transfer);
    if (WSAGETSELECTERROR(event) && result == Pump::wait) {
        result = PumpResult{Pump::cut, SocketErrorText(WSAGETSELECTERROR(event))};
    }
    AfterPumpTurn(transfer, result);
}

void send_turn(Transfer& transfer, LPARAM event) {
    if (transfer.cancelRequested) {
        CompleteTransfer(transfer, TransferEnd::failed);
        return;
    }
    if (!ControlConnected(transfer) || WSAGETSELECTEVENT(event) != FD_WRITE) {
        return;
    }
    if (WSAGETSELECTERROR(event)) {
        CompleteTransfer(transfer, TransferEnd::failed, SocketErrorText(WSAGETSELECTERROR(event)));
        return;
    }
    const SentFile sent = SendFile(transfer);
    AfterPumpTurn(transfer, sent.pump, sent.cause);
}

// The pump's turn may end the entry and let the run go on: the transfer stays alive until it returns.
template <typename Turn>
void data_turn(WPARAM socket, LPARAM event, Turn turn) {
    Transfer* found = TransferForSocket(socket);
    if (!found || socket != found->dataSocket) {
        return;
    }
    const std::shared_ptr<Transfer> kept = KeepTransfer(*found);
    turn(*found, event);
}

}  // namespace

void OnDataReceive(WPARAM socket, LPARAM event) {
    data_turn(socket, event, receive_turn);
}

void OnDataSend(WPARAM socket, LPARAM event) {
    data_turn(socket, event, send_turn);
}
