#include "http/download_target.h"

#include <string>

#include "app/main_window.h"
#include "app/settings.h"
#include "ftp/announced_size.h"
#include "ftp/ftp_session.h"
#include "http/http_header.h"
#include "http/http_response.h"
#include "http/local_names.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "transfer/progress_window.h"
#include "transfer/run_commands.h"
#include "transfer/transfer_state.h"

namespace {

// The connection is given up; the entry's next step is posted by the caller of this.
void drop_connection() {
    if (transferState.dataSocket) {
        socketApi.closesocket(transferState.dataSocket);
    }
    // An FTP transfer has a control connection besides its data connection.
    if (transferState.protocol == PROTOCOL_FTP && transferState.controlSocket) {
        socketApi.closesocket(transferState.controlSocket);
    }
    transferState.dataSocket = 0;
    transferState.controlSocket = 0;
    transferState.connected = 0;
}

void post_next_entry() {
    PostMessage(mainWindow, WM_COMMAND, CMD_NEXT_RECEIVE, 0);
    transferState.entryReported = 1;
}

bool create_empty(const std::string& path) {
    const HFILE file = _lcreat(path.c_str(), 0);
    return file != HFILE_ERROR && _lclose(file) == 0;
}

int after_redirect() {
    post_next_entry();
    transferState.walkIndex -= 1;
    transferState.retakeAfterRedirect = 1;
    drop_connection();
    return 2;
}

int after_abandon() {
    drop_connection();
    if (transferState.cancelRequested) {
        transferState.progressOpen = 0;
        SetEntryStatus(STATUS_USER_CANCELLED);
        transferState.entryReported = 1;  // the Cancel has posted the run's end
    }
    return -1;
}

int after_failure() {
    // An answer that broke off is a lost connection; error statuses have marked the entry already.
    if (!transferState.entryMarked) {
        SetEntryStatus(STATUS_LOST_CONNECTION);
        transferState.entryMarked = 1;
    }
    drop_connection();
    post_next_entry();
    // The partial file does not match what the server has: start the entry again from zero, but
    // only when the file could be emptied, or the retry would ask for the same range for ever.
    if (transferState.resuming && create_empty(transferState.localPath)) {
        transferState.walkIndex -= 1;
    }
    transferState.resuming = 0;
    return -1;
}

int skip_complete_file() {
    SetProgressStatus("File Exists");
    DeleteQueueRecord(transferState.walkIndex - 1);
    SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(transferState.walkIndex - 1), 0);
    transferState.walkIndex -= 1;
    transferState.resuming = 0;
    drop_connection();
    post_next_entry();
    return 0;
}

// The size the reply to RETR announced; false when the restart offset lies beyond it, so that the
// local file cannot be the start of the remote one and is left as it is.
bool take_announced_size() {
    const auto announced = FindAnnouncedSize(ReplyText);
    if (!announced) {
        return true;
    }
    SetProgressFileSize(announced->shown.c_str());
    transferState.fileSize = announced->bytes;
    return !transferState.resuming || transferState.bytePosition <= transferState.fileSize;
}

}  // namespace

int PrepareDownloadTarget() {
    SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(transferState.walkIndex - 1), 0);
    const std::string name = StripToFileName(transferState.localName);
    SetProgressFileName(name.c_str());
    dataBuffer.fillCount = 0;
    transferState.localPath = settings.DOWNLOAD + "\\" + name;
    if (transferState.protocol == PROTOCOL_FTP && !take_announced_size()) {
        return -1;
    }
    transferState.startTime = GetCurrentTime();
    if (transferState.protocol == PROTOCOL_HTTP) {
        switch (ReceiveHttpResponse()) {
            case HTTP_REDIRECTED:
                return after_redirect();
            case HTTP_ABANDONED:
                return after_abandon();
            case HTTP_FAILED:
            case HTTP_NOT_FOUND:
                return after_failure();
            default:
                break;
        }
        transferState.bytePosition = transferState.resuming ? LocalFileSize(transferState.localName) : 0;
        if (transferState.resuming && transferState.bytePosition == transferState.fileSize &&
            transferState.bytePosition > 0) {
            return skip_complete_file();
        }
        SetProgressFileSize(std::to_string(transferState.fileSize).c_str());
    }
    if (!transferState.resuming) {
        if (!create_empty(transferState.localPath)) {
            SetProgressStatus("File write error");
            SetEntryStatus(STATUS_LOST_CONNECTION);
            transferState.entryMarked = 1;
            drop_connection();
            post_next_entry();
            return -1;
        }
        transferState.startPosition = 0;
    } else {
        transferState.startPosition = transferState.bytePosition;
    }
    StartReceive();
    return 2;
}
