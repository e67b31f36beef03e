#include "ftp/upload_resume.h"

#include "entry/local_names.h"
#include "ftp/ftp_session.h"
#include "ftp/remote_size.h"
#include "net/waits.h"
#include "queue/upload_resume.h"

namespace {

// The server's size of the file, UNKNOWN_SIZE when it gives none, LOST_CONNECTION.
int64_t server_size(Transfer& transfer, const std::string& remoteName) {
    const FtpReply reply = SendFtpCommand(transfer, "SIZE " + remoteName + "\r\n");
    if (reply.code == LOST_CONNECTION) {
        return LOST_CONNECTION;
    }
    const int64_t size = reply.code < 0 ? UNKNOWN_SIZE : SizeFromReply(reply);
    return size < 0 ? UNKNOWN_SIZE : size;
}

}  // namespace

Stepped<int64_t> FtpUploadOffset(Transfer& transfer, const std::string& remoteName) {
    // In text type the server's size counts its own line ends, not the local file's bytes.
    if (transfer.transferType == TRANSFER_TEXT || !UploadWasCutOff(transfer)) {
        return {0};
    }
    const int64_t remote = server_size(transfer, remoteName);
    if (remote == LOST_CONNECTION) {
        return {0, StepResult::LostConnection()};
    }
    const int64_t local = FileSizeByName(UploadFilePath(transfer.localDirectory, transfer.url.writtenPath));
    return {remote > 0 && remote <= local ? remote : 0};
}

StepResult RestartFtpUpload(Transfer& transfer, int64_t offset, const std::string& remoteName,
                            std::string& command) {
    transfer.resuming = offset > 0 ? 1 : 0;
    transfer.startPosition = offset;
    if (offset <= 0) {
        return StepResult::goOn();
    }
    const FtpReply reply = SendFtpCommand(transfer, "REST " + std::to_string(offset) + "\r\n");
    if (reply.code < 0) {
        return UnansweredReply(reply);
    }
    if (reply.code >= FTP_FAILURE_CODE) {
        command = "APPE " + remoteName + "\r\n";
    }
    return StepResult::goOn();
}

StepResult ResumedUploadIsWhole(Transfer& transfer, const std::string& remoteName) {
    if (!transfer.resuming) {
        return StepResult::goOn();
    }
    const int64_t remote = server_size(transfer, remoteName);
    if (remote < 0 || remote == transfer.fileSize) {
        return StepResult::goOn();
    }
    return StepResult::Failure("the server holds " + std::to_string(remote) + " of " +
                               std::to_string(transfer.fileSize) + " bytes");
}
