#include "ftp/ftp_end.h"

#include "entry/transfer_phase.h"
#include "ftp/ftp_transfer.h"
#include "ftp/upload_resume.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "net/waits.h"
#include "windows/main_windows.h"

namespace {

constexpr const char* NO_FINAL_REPLY = "no final reply";

// The end of the stream goes out after the data (and TLS's close_notify), while the socket stays
// open: closing it with bytes unread here (a TLS server's session tickets) would reset the
// connection and lose the tail that the server has not read yet.
void end_data_stream(Transfer& transfer) {
    const SOCKET s = transfer.dataSocket;
    socketApi.WSAAsyncSelect(s, mainWindow, 0, 0);
    while (socketApi.shutdown(s, SD_SEND) != 0 && socketApi.WSAGetLastError() == WSAEWOULDBLOCK &&
           ControlConnected(transfer) && !transfer.cancelRequested) {
        PumpOneMessage(transfer);
    }
}

FtpReply read_final_reply(Transfer& transfer) {
    SetPhase(transfer, Phase::finalReply);
    if (!ControlConnected(transfer) || !transfer.controlReceive.block) {
        return FtpReply{LOST_CONNECTION, ""};
    }
    return ReadFtpReply(transfer);
}

// No reply is the control connection's end, the only word on the data's.
StepResult judge(const FtpReply& reply) {
    if (AcceptsFinalReply(reply)) {
        return StepResult::goOn();
    }
    return reply.code > 0 ? StepResult::Failure(ReplyReason(reply))
                          : StepResult::LostConnection(NO_FINAL_REPLY);
}

}  // namespace

bool AcceptsFinalReply(const FtpReply& reply) {
    return reply.code == 226 || reply.code == 250;
}

StepResult EndFtpDownload(Transfer& transfer) {
    CloseSocket(transfer.dataSocket);
    return judge(read_final_reply(transfer));
}

StepResult EndFtpUpload(Transfer& transfer) {
    end_data_stream(transfer);
    const FtpReply reply = read_final_reply(transfer);
    CloseSocket(transfer.dataSocket);
    const StepResult judged = judge(reply);
    return judged.ok() ? ResumedUploadIsWhole(transfer, FtpRemoteName(transfer)) : judged;
}

StepResult AfterDataCut(StepResult end, const std::string& cut) {
    if (!end.ok() && end.connectionLost && !cut.empty()) {
        end.outcome.reason = cut;
    }
    return end;
}
