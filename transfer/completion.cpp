// The end of an entry's data transfer: logged and removed when it succeeded, marked when not, and
// the walk goes on or the run shows "Done".
#include "transfer/completion.h"

#include "entry/local_names.h"
#include "entry/server_time.h"
#include "entry/transfer_progress.h"
#include "entry/transfer_state.h"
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
#include "windows/main_windows.h"

namespace {

bool ftp_text() {
    return transferState.protocol == PROTOCOL_FTP && transferState.transferType == TRANSFER_TEXT;
}

// A download of known size that ended short did not complete, whatever the pump says; nor did one
// that brought more than the size, as a server does that ignored REST. FTP's sizes in ASCII type
// count the line ends on the wire, which the local file holds in its own convention.
bool size_disagrees() {
    if (run.mode != MODE_RECEIVE || transferState.fileSize <= 0 || ftp_text()) {
        return false;
    }
    return transferState.bytePosition != transferState.fileSize;
}

// A resumed FTP download to which the server confirmed that nothing was left: the local file was
// whole already. (With SIZE's answer this is found before RETR.)
bool found_complete() {
    return transferState.protocol == PROTOCOL_FTP && transferState.resuming &&
           transferState.bytePosition == transferState.startPosition && transferState.startPosition > 0;
}

// The end of the data is no success yet: an FTP server must confirm it and the sizes must agree.
TransferEnd checked(TransferEnd end) {
    if (end != TransferEnd::complete || run.mode != MODE_RECEIVE || transferState.cancelRequested) {
        return end;
    }
    // The server's own words on the end come first: a 426 says more than the count of bytes.
    if (transferState.protocol == PROTOCOL_FTP && !FinishFtpDownload()) {
        return TransferEnd::failed;
    }
    if (size_disagrees()) {
        NoteReason(
            (transferState.bytePosition < transferState.fileSize ? "connection closed after " : "got ") +
            std::to_string(transferState.bytePosition) + " of " + std::to_string(transferState.fileSize) +
            " bytes");
        return TransferEnd::failed;
    }
    return TransferEnd::complete;
}

// The refresh leaves the status line alone: a failure's own text ("File write error", "Lost
// connection") stays there until the next entry begins.
void record_failure(EntryStatus status = STATUS_LOST_CONNECTION) {
    FinishEntry(EntryOutcome{Outcome::failed, status});
    transferState.fileSize = 0;
    UpdateFigures();
}

// A connection that broke off after the whole announced length has lost nothing of the file; one
// short of it has. Without a length, a TLS stream that ended without close_notify may be whole: a
// forged end would also need the control connection, which TLS protects, so the FTP server's final
// reply decides (checked). The pump's last call was the read that found the cut, so the socket
// layer's last error still names it. Any other break without a length has lost something.
TransferEnd end_of_pump(int result) {
    const bool wholeLength = run.mode == MODE_RECEIVE && transferState.fileSize > 0 &&
                             transferState.bytePosition >= transferState.fileSize;
    const bool replyDecides = transferState.protocol == PROTOCOL_FTP && transferState.fileSize <= 0 &&
                              socketApi.WSAGetLastError() == WSAETLSCUT;
    return result == PUMP_DONE || (result == PUMP_CUT && (wholeLength || replyDecides))
               ? TransferEnd::complete
               : TransferEnd::failed;
}

// After the file is closed, since a write would set the time anew. A time the file cannot take
// costs the download nothing.
void keep_server_time() {
    if (settings.KeepServerTimes && IsUsableServerTime(transferState.serverTime, GetUtcSeconds())) {
        SetFileModifiedTime(transferState.localPath.c_str(), transferState.serverTime);
    }
}

}  // namespace

void CompleteTransfer(TransferEnd end) {
    end = checked(end);
    const bool completeAlready = end == TransferEnd::complete && run.mode == MODE_RECEIVE && found_complete();
    dataBuffer.fillCount = 0;
    transferState.bytePosition = 0;
    transferState.startPosition = 0;
    CloseTransferSockets(transferState);
    run.busy = 0;
    transferState.connected = 0;
    MessageBeep(0);
    if (transferState.cancelRequested) {
        StopRunWork("");
        return;
    }
    if (end == TransferEnd::failed) {
        record_failure();
    } else if (completeAlready && CheckReceivedDigest() == DigestCheck::mismatch) {
        record_failure(STATUS_CHECKSUM_MISMATCH);
    } else if (completeAlready) {
        transferState.report->status("File Exists");
        FinishEntry(EntryOutcome{Outcome::fileExists});
    } else if (run.mode == MODE_SEND) {
        FinishEntry(EntryOutcome{Outcome::done});
    } else {
        keep_server_time();
        if (CheckReceivedDigest() == DigestCheck::mismatch) {
            record_failure(STATUS_CHECKSUM_MISMATCH);
        } else {
            FinishEntry(EntryOutcome{Outcome::done});
        }
    }
}

void AfterPumpTurn(int result) {
    if (result != PUMP_WAIT) {
        CompleteTransfer(end_of_pump(result));
    }
}

void OnDataReceive(LPARAM event) {
    if (transferState.cancelRequested) {
        CompleteTransfer(TransferEnd::failed);
        return;
    }
    // A notification of a transfer that has ended, or of a data connection closed while its final
    // reply is awaited.
    if (!transferState.connected || !transferState.dataSocket) {
        return;
    }
    const WORD what = WSAGETSELECTEVENT(event);
    if (what != FD_READ && what != FD_CLOSE) {
        return;
    }
    // The sender's close is read like data, so that a download of unknown size read to its end
    // counts as complete and bytes still held reach the file before the end is judged.
    int result = ReceiveData(transferState);
    if (WSAGETSELECTERROR(event) && result == PUMP_WAIT) {
        NoteReason(SocketErrorText(WSAGETSELECTERROR(event)));
        result = PUMP_CUT;
    }
    AfterPumpTurn(result);
}

void OnDataSend(LPARAM event) {
    if (transferState.cancelRequested) {
        CompleteTransfer(TransferEnd::failed);
        return;
    }
    if (!transferState.connected || WSAGETSELECTEVENT(event) != FD_WRITE) {
        return;
    }
    if (WSAGETSELECTERROR(event)) {
        NoteReason(SocketErrorText(WSAGETSELECTERROR(event)));
        CompleteTransfer(TransferEnd::failed);
        return;
    }
    AfterPumpTurn(SendFile());
}
