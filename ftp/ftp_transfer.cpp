#include "ftp/ftp_transfer.h"

#include <algorithm>
#include <utility>

#include "entry/local_digest.h"
#include "entry/local_names.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/ftp_data_connection.h"
#include "ftp/ftp_session.h"
#include "ftp/remote_folders_made.h"
#include "ftp/remote_size.h"
#include "ftp/remote_time.h"
#include "ftp/upload_resume.h"
#include "http/http_request.h"
#include "http/http_response.h"
#include "net/data_pumps.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "settings/settings.h"
#include "windows/ui_resources.h"

std::string FtpRemoteName(const Transfer& transfer) {
    const std::string& path = transfer.url.path;
    return !path.empty() && path[0] == '/' ? path.substr(1) : path;
}

namespace {

// Passive unless the setting says otherwise or the server declines PASV.
StepResult open_data_connection(Transfer& transfer, bool& passive) {
    passive = settings.Passive != 0;
    if (passive) {
        const Stepped<bool> opened = OpenPassiveDataConnection(transfer);
        if (!opened.value) {
            return opened.result;
        }
        passive = false;
    }
    return OpenActiveDataPort(transfer);
}

// The server is told to go back to its default type; then the failure is passed on, a lost
// connection on the way included.
StepResult fail(Transfer& transfer, StepResult result) {
    if (result.connectionLost || !ControlConnected(transfer) || transfer.cancelRequested) {
        return result;
    }
    result.connectionLost = SendFtpCommand(transfer, "TYPE A N\r\n").code == LOST_CONNECTION;
    return result;
}

// A reply of 400 or more ends the transfer before its data connection is used.
StepResult refused_or_failed(Transfer& transfer, const FtpReply& reply, std::string reason) {
    if (reply.code < 0) {
        return fail(transfer, UnansweredReply(reply));
    }
    CloseDataSockets(transfer);
    return fail(transfer, StepResult::Failure(std::move(reason)));
}

// Where a download with "Auto Resume" starts: the local file's size, or 0 when it is fetched whole.
// Servers refuse REST in ASCII type, and text may change its length on the way: fetched whole.
// An upload starts where its cut-off attempt left the server's file.
Stepped<int64_t> restart_offset(Transfer& transfer, FtpDirection direction) {
    if (direction == FtpDirection::upload) {
        return FtpUploadOffset(transfer, FtpRemoteName(transfer));
    }
    if (settings.ResumeOption != 0 || transfer.transferType == TRANSFER_TEXT) {
        return {0};
    }
    return {std::max<int64_t>(LocalFileSize(transfer.localName), 0)};
}

// SIZE before anything else, so that the size is known however the server words its reply to
// RETR. In ASCII type it would count the bytes on the wire, which the local file does not hold.
StepResult ask_size(Transfer& transfer, FtpDirection direction) {
    transfer.serverSize = UNKNOWN_SIZE;
    if (direction != FtpDirection::download || transfer.transferType == TRANSFER_TEXT) {
        return StepResult::goOn();
    }
    const FtpReply reply = SendFtpCommand(transfer, "SIZE " + FtpRemoteName(transfer) + "\r\n");
    if (reply.code < 0) {
        return UnansweredReply(reply);
    }
    transfer.serverSize = SizeFromReply(reply);
    if (transfer.serverSize == UNUSABLE_SIZE) {
        return StepResult::Failure("no size in the reply to SIZE: " + ReplyReason(reply));
    }
    return StepResult::goOn();
}

// MDTM for the time the received file is to keep; a server without the command leaves it unset.
StepResult ask_time(Transfer& transfer, FtpDirection direction) {
    if (direction != FtpDirection::download || !settings.KeepServerTimes) {
        return StepResult::goOn();
    }
    const FtpReply reply = SendFtpCommand(transfer, "MDTM " + FtpRemoteName(transfer) + "\r\n");
    if (reply.code < 0) {
        return UnansweredReply(reply);
    }
    transfer.serverTime = TimeFromMdtmReply(reply);
    return StepResult::goOn();
}

// REST when the download starts past 0.
StepResult ask_restart(Transfer& transfer, int64_t offset) {
    transfer.bytePosition = offset;
    transfer.startPosition = 0;
    transfer.resuming = offset > 0 ? 1 : 0;
    if (offset <= 0) {
        return StepResult::goOn();
    }
    const FtpReply reply = SendFtpCommand(transfer, "REST " + std::to_string(offset) + "\r\n");
    if (reply.code < 0 || reply.code >= FTP_FAILURE_CODE) {
        return refused_or_failed(transfer, reply, "");
    }
    return StepResult::goOn();
}

// A download goes on with its local file, which the transfer prepares once RETR has been accepted.
StepResult hand_over(Transfer& transfer, FtpDirection direction) {
    if (direction == FtpDirection::upload) {
        StartSend(transfer, transfer.startPosition);
    }
    return StepResult::goOn();
}

// Each transfer's own type: the Filetype setting's Binary or ASCII when it names one, else the type
// of the file's name, for uploads as for downloads.
void choose_type(Transfer& transfer, std::string_view name) {
    const bool fixed = settings.Filetype == TRANSFER_BINARY || settings.Filetype == TRANSFER_TEXT;
    transfer.transferType =
        fixed ? static_cast<int16_t>(settings.Filetype) : TransferTypeOfName(ShortName(name));
}

// A failure that its step left open is the entry's lost connection when the control connection
// broke, else its missing file.
StepResult finish_start(StepResult result) {
    SetCursor(uiResources.arrowCursor);
    result =
        result.named(Outcome::failed, result.connectionLost ? STATUS_LOST_CONNECTION : STATUS_NO_SUCH_FILE);
    result.connectionLost = false;
    return result;
}

// What RETR or STOR needs before it is sent: the type, the sizes and times asked for, the offset.
Stepped<int64_t> prepare_transfer(Transfer& transfer, FtpDirection direction) {
    if (StepResult typed = SendTypeCommand(transfer); !typed.ok()) {
        return {0, typed};
    }
    if (StepResult sized = ask_size(transfer, direction); !sized.ok()) {
        return {0, fail(transfer, sized)};
    }
    if (StepResult timed = ask_time(transfer, direction); !timed.ok()) {
        return {0, fail(transfer, timed)};
    }
    Stepped<int64_t> offset = restart_offset(transfer, direction);
    if (!offset.ok()) {
        offset.result = fail(transfer, offset.result);
    }
    return offset;
}

// The server ends the transfer it had begun with a reply of its own.
StepResult abandon_data_connection(Transfer& transfer, StepResult cause) {
    cause.connectionLost = ReadFtpReply(transfer).code == LOST_CONNECTION;
    return fail(transfer, cause);
}

}  // namespace

StepResult SendTypeCommand(Transfer& transfer) {
    const char* command = transfer.transferType == TRANSFER_TEXT ? "TYPE A N\r\n" : "TYPE I\r\n";
    const FtpReply reply = SendFtpCommand(transfer, command);
    return reply.code < 0 ? UnansweredReply(reply) : StepResult::goOn();
}

Stepped<bool> StartFtpTransfer(Transfer& transfer, const std::string& command, FtpDirection direction,
                               std::string& acceptance) {
    transfer.bytePosition = 0;
    transfer.percentDone = 0;
    const Stepped<int64_t> prepared = prepare_transfer(transfer, direction);
    if (!prepared.ok()) {
        return {false, prepared.result};
    }
    int64_t offset = prepared.value;
    if (direction == FtpDirection::download && offset > 0 && offset == transfer.serverSize) {
        // The whole size is not the whole file when the digest says otherwise: set aside and
        // fetched again, whole.
        const std::string path = settings.DOWNLOAD + "\\" + transfer.localName;
        if (CompareFileDigest(path, transfer.expectedDigest) != DigestCheck::mismatch) {
            return {true};
        }
        SetBadFileAside(path);
        offset = 0;
    }
    bool passive = false;
    if (StepResult opened = open_data_connection(transfer, passive); !opened.ok()) {
        return {false, fail(transfer, opened)};
    }
    std::string sent = command;
    const StepResult restarted = direction == FtpDirection::upload
                                     ? RestartFtpUpload(transfer, offset, FtpRemoteName(transfer), sent)
                                     : ask_restart(transfer, offset);
    if (!restarted.ok()) {
        return {false, direction == FtpDirection::upload ? fail(transfer, restarted) : restarted};
    }
    SetPhase(transfer, Phase::answer);
    const FtpReply reply = SendFtpCommand(transfer, sent);
    if (reply.code < 0 || reply.code >= FTP_FAILURE_CODE) {
        return {false, refused_or_failed(transfer, reply, ReplyReason(reply))};
    }
    acceptance = reply.text;
    if (!passive) {
        if (StepResult accepted = AcceptDataConnection(transfer); !accepted.ok()) {
            return {false, fail(transfer, accepted)};
        }
    }
    if (StepResult tls = ProtectDataConnection(transfer); !tls.ok()) {
        return {false, abandon_data_connection(transfer, tls)};
    }
    return {false, hand_over(transfer, direction)};
}

StepResult StartFtpDownload(Transfer& transfer, std::string& acceptance) {
    const std::string command = "RETR " + FtpRemoteName(transfer) + "\r\n";
    transfer.localName = transfer.url.path;
    transfer.transferType = MakeLocalName(transfer.localName);
    choose_type(transfer, transfer.localName);
    // A digest names the file's bytes, which text type would change on the way.
    if (!transfer.expectedDigest.algorithm.empty()) {
        transfer.transferType = TRANSFER_BINARY;
    }
    if (const StepResult named = TakeDownloadName(transfer); !named.ok()) {
        return fail(transfer, named);
    }
    transfer.report->fileName(transfer.localName);
    SetCursor(uiResources.waitCursor);
    const Stepped<bool> started = StartFtpTransfer(transfer, command, FtpDirection::download, acceptance);
    if (started.value) {
        SetCursor(uiResources.arrowCursor);
        transfer.report->status("File Exists");
        return StepResult{EntryOutcome{Outcome::fileExists}};
    }
    return finish_start(started.result);
}

StepResult StartFtpUpload(Transfer& transfer) {
    // STOR would empty the remote file even when ours cannot be sent: nothing goes out for it.
    if (FileSizeByName(UploadFilePath(transfer.localDirectory, transfer.url.writtenPath)) < 0) {
        transfer.report->status("File open error");
        return StepResult::Failed(STATUS_NO_SUCH_FILE);
    }
    const std::string command = "STOR " + FtpRemoteName(transfer) + "\r\n";
    choose_type(transfer, StripToFileName(transfer.url.path));
    transfer.report->fileName(StripToFileName(transfer.url.path));
    SetCursor(uiResources.waitCursor);
    if (StepResult made = MakeFtpUploadFolders(transfer); !made.ok()) {
        return finish_start(made);
    }
    std::string acceptance;
    return finish_start(StartFtpTransfer(transfer, command, FtpDirection::upload, acceptance).result);
}

StepResult AbandonFtpDownload(Transfer& transfer) {
    // The server may be sending already: it answers nothing more until it sees the data connection
    // closed and has ended the transfer with a reply of its own.
    CloseDataSockets(transfer);
    return finish_start(abandon_data_connection(transfer, StepResult::Failure()));
}
