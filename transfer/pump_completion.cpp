#include "transfer/pump_completion.h"
#include "entry/entry_outcome.h"
#include "entry/transfer_state.h"
#include "ftp/ftp_session.h"
#include "http/http_header.h"
#include "http/http_response.h"
#include "net/connection.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "resources/ids.h"
#include "transfer/completion.h"
#include "transfer/run.h"
#include "windows/main_windows.h"

int StartReceive() {
    transferState.percentDone = 0;
    PrepareReceive(transferState);
    socketApi.WSAAsyncSelect(transferState.dataSocket, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE);
    // As the FD_READ handler does: the data may all be there already.
    AfterPumpTurn(ReceiveData(transferState));
    return 0;
}

namespace {

bool is_success_reply(int code) {
    return code == 226 || code == 250;
}

// An FTP server stores the file only once it has read the data connection to its end; closing the
// control connection before its final reply may make it throw the tail away. So the data connection
// is closed first and the reply awaited: an upload counts only when the server confirms it.
bool finish_ftp_upload() {
    CloseSocket(transferState.dataSocket);
    if (!transferState.connected || !controlReceiveBuffer.block) {
        return true;  // no control connection to read an answer on
    }
    const FtpReply reply = ReadFtpReply(transferState);
    if (reply.code >= FTP_FAILURE_CODE) {
        NoteReason(ReplyReason(reply));
    }
    return reply.code >= 0 && reply.code < FTP_FAILURE_CODE;
}

}  // namespace

bool FinishFtpDownload() {
    CloseSocket(transferState.dataSocket);
    if (!transferState.connected || !controlReceiveBuffer.block) {
        NoteReason("no final reply");
        return false;
    }
    const FtpReply reply = ReadFtpReply(transferState);
    if (!is_success_reply(reply.code)) {
        NoteReason(reply.code > 0 ? ReplyReason(reply) : "no final reply");
    }
    return is_success_reply(reply.code);
}

bool FinishSend() {
    if (transferState.protocol == PROTOCOL_HTTP) {
        // A redirection stored nothing.
        return ReceiveHttpResponse(transferState, run.mode) == HttpResult::bodyFollows;
    }
    return finish_ftp_upload();
}

int SendFile() {
    const int result = SendData(transferState);
    if (result != PUMP_SENT) {
        return result;
    }
    const bool stored = FinishSend();
    CloseTransferSockets(transferState);
    return stored ? PUMP_DONE : PUMP_FAILED;
}
