#include "transfer/transfer_start.h"

#include <string>

#include "entry/local_names.h"
#include "entry/server_time.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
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
StepResult finish_sftp(Transfer& transfer, const SftpResult& sftp) {
    const SftpEnd end = sftp.end;
    if (end == SftpEnd::complete || end == SftpEnd::failed) {
        CompleteTransfer(transfer, end == SftpEnd::complete ? TransferEnd::complete : TransferEnd::failed,
                         sftp.result.outcome.reason);
        return StepResult::goOn();
    }
    return end == SftpEnd::fileExists || !sftp.result.ok() ? sftp.result : StepResult::Failure();
}

bool speaks_http(Transfer& transfer) {
    return transfer.protocol == PROTOCOL_HTTP;
}

// False when the request did not go out whole: the run was cancelled (the Cancel ends the entry) or
// the connection ended while it was being sent.
bool send_request(Transfer& transfer, const std::string& request) {
    transfer.report->exchange(
        true, request.substr(0, request.find("\r\n")));  // the header fields hold the password
    transfer.controlWritable = true;
    return SendAll(transfer, request.data(), static_cast<int>(request.size()), 0).ok() &&
           ControlConnected(transfer);
}

void prepare_http_request(Transfer& transfer) {
    transfer.localName = transfer.url.path;
    MakeLocalName(transfer.localName);
    SetCursor(uiResources.waitCursor);
    transfer.dataSocket = transfer.controlSocket;
}

}  // namespace

StepResult StartDownload(Transfer& transfer) {
    SetPhase(transfer, Phase::request);
    transfer.serverTime = NO_SERVER_TIME;
    transfer.expectedDigest = transfer.url.digest;
    if (transfer.protocol == PROTOCOL_SFTP) {
        return finish_sftp(transfer, RunSftpTransfer(transfer, MODE_RECEIVE));
    }
    if (!speaks_http(transfer)) {
        std::string acceptance;  // the reply to RETR, which may announce the size
        const StepResult started = StartFtpDownload(transfer, acceptance);
        if (!started.ok()) {
            return started;
        }
        const DownloadTarget target = PrepareDownloadTarget(transfer, acceptance);
        return target.start == DownloadStart::failed ? FirstCause(target.cause, AbandonFtpDownload(transfer))
                                                     : target.cause;
    }
    prepare_http_request(transfer);
    if (const StepResult named = TakeDownloadName(transfer); !named.ok()) {
        return named;
    }
    std::string request;
    BuildGetRequest(transfer, request);
    if (!send_request(transfer, request)) {
        return StepResult::Failure();
    }
    const DownloadTarget target = PrepareDownloadTarget(transfer, "");
    return target.start == DownloadStart::failed ? FirstCause(target.cause, StepResult::Failure())
                                                 : target.cause;
}

StepResult StartUpload(Transfer& transfer) {
    SetPhase(transfer, Phase::request);
    // Checked when the file is needed: it may have gone or changed since its entry was made.
    const std::string problem =
        UploadFileProblem(UploadFilePath(transfer.localDirectory, transfer.url.writtenPath));
    if (!problem.empty()) {
        transfer.report->status("File open error");
        return StepResult::Failed(STATUS_NO_SUCH_FILE, problem);
    }
    if (transfer.protocol == PROTOCOL_SFTP) {
        return finish_sftp(transfer, RunSftpTransfer(transfer, MODE_SEND));
    }
    if (!speaks_http(transfer)) {
        return StartFtpUpload(transfer);
    }
    prepare_http_request(transfer);
    std::string request;
    if (BuildPutRequest(transfer, request) < 0) {
        // Nothing is sent for a file that cannot be examined.
        transfer.report->status("File open error");
        return StepResult::Failed(STATUS_NO_SUCH_FILE);
    }
    if (!send_request(transfer, request)) {
        return StepResult::Failure();
    }
    StartSend(transfer);
    return StepResult::goOn();
}
