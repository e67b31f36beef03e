// Where the pumps hand over to other steps: the first result of a download to the completion, the
// end of an HTTP upload to the response reader.
#include "windows/main_windows.h"
#include "ftp/ftp_session.h"
#include "http/http_response.h"
#include "net/connection.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "transfer/completion.h"
#include "entry/transfer_state.h"

int StartReceive() {
    transferState.percentDone = 0;
    socketApi.WSAAsyncSelect(transferState.dataSocket, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE);
    // As the FD_READ handler does: the data may all be there already.
    const int result = ReceiveData();
    if (result == PUMP_DONE) {
        CompleteTransfer(0);
    } else if (result == PUMP_FAILED) {
        CompleteTransfer(1);
    } else if (result != PUMP_WAIT) {
        CompleteTransfer(2);
    }
    return 0;
}

// An FTP server stores the file only once it has read the data connection to its end; closing the
// control connection before its final reply may make it throw the tail away. So the data connection
// is closed first and the reply awaited: an upload counts only when the server confirms it.
int finish_ftp_upload() {
    if (transferState.dataSocket) {
        socketApi.closesocket(transferState.dataSocket);
        transferState.dataSocket = 0;
    }
    if (!transferState.connected || !controlReceiveBuffer.block) {
        return 0;  // no control connection to read an answer on
    }
    const int code = ReadFtpReply();
    return code < 0 || code >= 400 ? -1 : 0;
}

int FinishSend() {
    return transferState.protocol == PROTOCOL_HTTP ? ReceiveHttpResponse() : finish_ftp_upload();
}
