/*
 * Joins the data pumps to what follows them. A download is armed, then pumped once, its result
 * going to AfterPumpTurn; an upload is pumped by SendFile, which asks FinishSend for the server's
 * verdict once the pump reports everything sent.
 */
#include "transfer/pump_completion.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/ftp_end.h"
#include "http/http_header.h"
#include "http/http_response.h"
#include "net/connection.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "resources/ids.h"
#include "transfer/completion.h"
#include "transfer/run.h"
#include "windows/main_windows.h"

int StartReceive(Transfer& transfer) {
    SetPhase(transfer, Phase::pumping);
    transfer.percentDone = 0;
    PrepareReceive(transfer);
    // Armed before the first read, so data arriving after that read still raises a message.
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE);
    // As the FD_READ handler does: the data may all be there already.
    AfterPumpTurn(transfer, ReceiveData(transfer));
    return 0;
}

StepResult FinishSend(Transfer& transfer) {
    if (transfer.protocol == PROTOCOL_HTTP) {
        SetPhase(transfer, Phase::finalReply);
        // A redirection stored nothing.
        const HttpResponse response = ReceiveHttpResponse(transfer, run.mode);
        return response.result == HttpResult::bodyFollows ? StepResult::goOn()
                                                          : FirstCause(response.cause, StepResult::Failure());
    }
    return EndFtpUpload(transfer);
}

SentFile SendFile(Transfer& transfer) {
    PumpResult result = SendData(transfer);
    // Passed on unchanged with the sockets open and the default cause.
    if (result != Pump::sent) {
        return {result};
    }
    const StepResult stored = FinishSend(transfer);
    // Only now, since FinishSend needs the connection for the server's answer.
    CloseTransferSockets(transfer);
    return {stored.ok() ? PumpResult{Pump::done} : PumpResult{Pump::failed, stored.outcome.reason}, stored};
}
