#include "transfer/pump_completion.h"
#include "entry/entry_outcome.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/ftp_session.h"
#include "ftp/ftp_transfer.h"
#include "ftp/upload_resume.h"
#include "http/http_header.h"
#include "http/http_response.h"
#include "net/connection.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "net/waits.h"
#include "resources/ids.h"
#include "transfer/completion.h"
#include "transfer/run.h"
#include "windows/main_windows.h"

int StartReceive(Transfer& transfer) {
    SetPhase(transfer, Phase::pumping);
    transfer.percentDone = 0;
    PrepareReceive(transfer);
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE);
    // As the FD_READ handler does: the data may all be there already.
    AfterPumpTurn(transfer, ReceiveData(transfer));
    return 0;
}

namespace {

bool is_success_reply(int code) {
    return code == 226 || code == 250;
}

// The end of the stream goes out after the data (and TLS's close_notify), while the socket stays
// open: closing it with bytes unread here (a TLS server's session tickets) would reset the
// connection and lose the tail that the server has not read yet.
void end_data_stream(Transfer& transfer) {
    const SOCKET s = transfer.dataSocket;
    socketApi.WSAAsyncSelect(s, mainWindow, 0, 0);
    while (socketApi.shutdown(s, SD_SEND) != 0 && socketApi.WSAGetLastError() == WSAEWOULDBLOCK &&
           ControlConnected(transfer) && !transfer.cancelRequested && !TransferEnded(transfer)) {
        PumpOneMessage(transfer);
    }
}

// An FTP server stores the file only once it has read the data connection to its end; closing the
// control connection before its final reply may make it throw the tail away. So the data connection
// is ended first and the reply awaited: an upload counts only when the server confirms it.
bool finish_ftp_upload(Transfer& transfer) {
    end_data_stream(transfer);
    SetPhase(transfer, Phase::finalReply);
    if (!ControlConnected(transfer) || !transfer.controlReceive.block) {
        return true;  // no control connection to read an answer on
    }
    const FtpReply reply = ReadFtpReply(transfer);
    CloseSocket(transfer.dataSocket);
    if (reply.code >= FTP_FAILURE_CODE) {
        NoteReason(transfer, ReplyReason(reply));
    }
    return reply.code >= 0 && reply.code < FTP_FAILURE_CODE &&
           ResumedUploadIsWhole(transfer, FtpRemoteName(transfer));
}

}  // namespace

bool FinishFtpDownload(Transfer& transfer) {
    CloseSocket(transfer.dataSocket);
    SetPhase(transfer, Phase::finalReply);
    if (!ControlConnected(transfer) || !transfer.controlReceive.block) {
        NoteReason(transfer, "no final reply");
        return false;
    }
    const FtpReply reply = ReadFtpReply(transfer);
    if (reply.code > 0 && !is_success_reply(reply.code)) {
        // The server's word says more than how its data connection ended, noted before it.
        transfer.noted.reason = ReplyReason(reply);
    } else if (!is_success_reply(reply.code)) {
        NoteReason(transfer, "no final reply");
    }
    return is_success_reply(reply.code);
}

bool FinishSend(Transfer& transfer) {
    if (transfer.protocol == PROTOCOL_HTTP) {
        SetPhase(transfer, Phase::finalReply);
        // A redirection stored nothing.
        return ReceiveHttpResponse(transfer, run.mode) == HttpResult::bodyFollows;
    }
    return finish_ftp_upload(transfer);
}

int SendFile(Transfer& transfer) {
    const int result = SendData(transfer);
    if (result != PUMP_SENT) {
        return result;
    }
    const bool stored = FinishSend(transfer);
    CloseTransferSockets(transfer);
    return stored ? PUMP_DONE : PUMP_FAILED;
}
