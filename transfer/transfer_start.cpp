#include "transfer/transfer_start.h"

#include <string>

#include "entry/entry_outcome.h"
#include "entry/local_names.h"
#include "entry/server_time.h"
#include "entry/transfer_state.h"
#include "ftp/ftp_transfer.h"
#include "http/http_request.h"
#include "net/data_pumps.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "sftp/sftp_transfer.h"
#include "transfer/completion.h"
#include "transfer/download_target.h"
#include "windows/ui_resources.h"

namespace {

// The whole SFTP transfer has run by now; what moved is judged as a pump's end would be.
int finish_sftp(SftpEnd end) {
    if (end == SftpEnd::complete || end == SftpEnd::failed) {
        CompleteTransfer(end == SftpEnd::complete ? TransferEnd::complete : TransferEnd::failed);
        return 0;
    }
    return end == SftpEnd::fileExists ? 0 : -1;
}

bool speaks_http() {
    return transferState.protocol == PROTOCOL_HTTP;
}

// False when the request did not go out whole: the run was cancelled (the Cancel ends the entry) or
// the connection ended while it was being sent.
bool send_request(const std::string& request) {
    transferState.report->exchange(
        true, request.substr(0, request.find("\r\n")));  // the header fields hold the password
    transferState.controlWritable = 1;
    return SendAll(transferState, request.data(), static_cast<int>(request.size()), 0) >= 0 &&
           transferState.connected;
}

void prepare_http_request() {
    transferState.localName = transferState.url.path;
    MakeLocalName(transferState.localName);
    SetCursor(uiResources.waitCursor);
    transferState.dataSocket = transferState.controlSocket;
}

}  // namespace

int StartDownload() {
    transferState.serverTime = NO_SERVER_TIME;
    transferState.expectedDigest = transferState.url.digest;
    if (transferState.protocol == PROTOCOL_SFTP) {
        return finish_sftp(RunSftpTransfer(transferState, MODE_RECEIVE));
    }
    if (!speaks_http()) {
        std::string acceptance;  // the reply to RETR, which may announce the size
        const int started = StartFtpDownload(transferState, acceptance);
        if (started != 0) {
            return started == FTP_FILE_COMPLETE ? 0 : -1;
        }
        return PrepareDownloadTarget(acceptance) == DownloadStart::failed ? AbandonFtpDownload(transferState)
                                                                          : 0;
    }
    prepare_http_request();
    if (!TakeDownloadName(transferState)) {
        return -1;
    }
    std::string request;
    BuildGetRequest(transferState, request);
    if (!send_request(request)) {
        return -1;
    }
    return PrepareDownloadTarget("") == DownloadStart::failed ? -1 : 0;
}

int StartUpload() {
    // Checked when the file is needed: it may have gone or changed since its entry was made.
    const std::string problem =
        UploadFileProblem(UploadFilePath(transferState.localDirectory, transferState.url.writtenPath));
    if (!problem.empty()) {
        transferState.report->status("File open error");
        NoteOutcome(EntryOutcome{Outcome::failed, STATUS_NO_SUCH_FILE, false, problem});
        return -1;
    }
    if (transferState.protocol == PROTOCOL_SFTP) {
        return finish_sftp(RunSftpTransfer(transferState, MODE_SEND));
    }
    if (!speaks_http()) {
        return StartFtpUpload(transferState);
    }
    prepare_http_request();
    std::string request;
    if (BuildPutRequest(transferState, request) < 0) {
        // Nothing is sent for a file that cannot be examined.
        transferState.report->status("File open error");
        NoteOutcome(EntryOutcome{Outcome::failed, STATUS_NO_SUCH_FILE});
        return -1;
    }
    if (!send_request(request)) {
        return -1;
    }
    return StartSend(transferState);
}
