#include "ftp/ftp_transfer.h"

#include <algorithm>

#include "entry/entry_outcome.h"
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
int open_data_connection(Transfer& transfer, bool& passive) {
    passive = settings.Passive != 0;
    if (passive) {
        const int opened = OpenPassiveDataConnection(transfer);
        if (opened != PASSIVE_REFUSED) {
            return opened;
        }
        passive = false;
    }
    return OpenActiveDataPort(transfer);
}

// The server is told to go back to its default type; then the failure is passed on.
int fail(Transfer& transfer, int result) {
    if (result == LOST_CONNECTION || !ControlConnected(transfer) || transfer.cancelRequested) {
        return result;
    }
    return SendFtpCommand(transfer, "TYPE A N\r\n").code == LOST_CONNECTION ? LOST_CONNECTION : result;
}

// A reply of 400 or more ends the transfer before its data connection is used.
int refused_or_failed(Transfer& transfer, int code) {
    if (code < 0) {
        return fail(transfer, code);
    }
    CloseDataSockets(transfer);
    return fail(transfer, -1);
}

// Where a download with "Auto Resume" starts: the local file's size, or 0 when it is fetched whole.
// Servers refuse REST in ASCII type, and text may change its length on the way: fetched whole.
// An upload starts where its cut-off attempt left the server's file.
int64_t restart_offset(Transfer& transfer, FtpDirection direction) {
    if (direction == FtpDirection::upload) {
        return FtpUploadOffset(transfer, FtpRemoteName(transfer));
    }
    if (settings.ResumeOption != 0 || transfer.transferType == TRANSFER_TEXT) {
        return 0;
    }
    return std::max<int64_t>(LocalFileSize(transfer.localName), 0);
}

// SIZE before anything else, so that the size is known however the server words its reply to
// RETR. In ASCII type it would count the bytes on the wire, which the local file does not hold.
int ask_size(Transfer& transfer, FtpDirection direction) {
    transfer.serverSize = UNKNOWN_SIZE;
    if (direction != FtpDirection::download || transfer.transferType == TRANSFER_TEXT) {
        return 0;
    }
    const FtpReply reply = SendFtpCommand(transfer, "SIZE " + FtpRemoteName(transfer) + "\r\n");
    if (reply.code < 0) {
        return reply.code;
    }
    transfer.serverSize = SizeFromReply(reply);
    if (transfer.serverSize == UNUSABLE_SIZE) {
        NoteReason(transfer, "no size in the reply to SIZE: " + ReplyReason(reply));
        return -1;
    }
    return 0;
}

// MDTM for the time the received file is to keep; a server without the command leaves it unset.
int ask_time(Transfer& transfer, FtpDirection direction) {
    if (direction != FtpDirection::download || !settings.KeepServerTimes) {
        return 0;
    }
    const FtpReply reply = SendFtpCommand(transfer, "MDTM " + FtpRemoteName(transfer) + "\r\n");
    if (reply.code < 0) {
        return reply.code;
    }
    transfer.serverTime = TimeFromMdtmReply(reply);
    return 0;
}

// REST when the download starts past 0: 0, or a failure.
int ask_restart(Transfer& transfer, int64_t offset) {
    transfer.bytePosition = offset;
    transfer.startPosition = 0;
    transfer.resuming = offset > 0 ? 1 : 0;
    if (offset <= 0) {
        return 0;
    }
    const int code = SendFtpCommand(transfer, "REST " + std::to_string(offset) + "\r\n").code;
    return code < 0 || code >= FTP_FAILURE_CODE ? refused_or_failed(transfer, code) : 0;
}

// A download goes on with its local file, which the transfer prepares once RETR has been accepted.
int hand_over(Transfer& transfer, FtpDirection direction) {
    return direction == FtpDirection::upload ? StartSend(transfer, transfer.startPosition) : 0;
}

// Each transfer's own type: the Filetype setting's Binary or ASCII when it names one, else the type
// of the file's name, for uploads as for downloads.
void choose_type(Transfer& transfer, std::string_view name) {
    const bool fixed = settings.Filetype == TRANSFER_BINARY || settings.Filetype == TRANSFER_TEXT;
    transfer.transferType =
        fixed ? static_cast<int16_t>(settings.Filetype) : TransferTypeOfName(ShortName(name));
}

int finish_start(Transfer& transfer, int result) {
    SetCursor(uiResources.arrowCursor);
    if (result >= 0) {
        return 0;
    }
    // A data connection that could not be made and a target that could not be written have noted
    // their own cause, which this one does not replace.
    NoteOutcome(transfer, EntryOutcome{Outcome::failed, result == LOST_CONNECTION ? STATUS_LOST_CONNECTION
                                                                                  : STATUS_NO_SUCH_FILE});
    return -1;
}

}  // namespace

int SendTypeCommand(Transfer& transfer) {
    const char* command = transfer.transferType == TRANSFER_TEXT ? "TYPE A N\r\n" : "TYPE I\r\n";
    const int code = SendFtpCommand(transfer, command).code;
    return code < 0 ? code : 0;
}

int StartFtpTransfer(Transfer& transfer, const std::string& command, FtpDirection direction,
                     std::string& acceptance) {
    transfer.bytePosition = 0;
    transfer.percentDone = 0;
    const int typed = SendTypeCommand(transfer);
    if (typed < 0) {
        return typed;
    }
    const int sized = ask_size(transfer, direction);
    if (sized < 0) {
        return fail(transfer, sized);
    }
    const int timed = ask_time(transfer, direction);
    if (timed < 0) {
        return fail(transfer, timed);
    }
    int64_t offset = restart_offset(transfer, direction);
    if (offset < 0) {
        return fail(transfer, static_cast<int>(offset));
    }
    if (direction == FtpDirection::download && offset > 0 && offset == transfer.serverSize) {
        // The whole size is not the whole file when the digest says otherwise: set aside and
        // fetched again, whole.
        const std::string path = settings.DOWNLOAD + "\\" + transfer.localName;
        if (CompareFileDigest(path, transfer.expectedDigest) != DigestCheck::mismatch) {
            return FTP_FILE_COMPLETE;
        }
        SetBadFileAside(path);
        offset = 0;
    }
    bool passive = false;
    const int opened = open_data_connection(transfer, passive);
    if (opened < 0) {
        return fail(transfer, opened);
    }
    std::string sent = command;
    const int restarted = direction == FtpDirection::upload
                              ? RestartFtpUpload(transfer, offset, FtpRemoteName(transfer), sent)
                              : ask_restart(transfer, offset);
    if (restarted < 0) {
        return direction == FtpDirection::upload ? refused_or_failed(transfer, restarted) : restarted;
    }
    SetPhase(transfer, Phase::answer);
    const FtpReply reply = SendFtpCommand(transfer, sent);
    if (reply.code < 0 || reply.code >= FTP_FAILURE_CODE) {
        if (reply.code >= FTP_FAILURE_CODE) {
            NoteReason(transfer, ReplyReason(reply));
        }
        return refused_or_failed(transfer, reply.code);
    }
    acceptance = reply.text;
    if (!passive) {
        const int accepted = AcceptDataConnection(transfer);
        if (accepted < 0) {
            return fail(transfer, accepted);
        }
    }
    if (ProtectDataConnection(transfer) < 0) {
        // The server ends the transfer it had begun with a reply of its own.
        return fail(transfer, ReadFtpReply(transfer).code == LOST_CONNECTION ? LOST_CONNECTION : -1);
    }
    return hand_over(transfer, direction);
}

int StartFtpDownload(Transfer& transfer, std::string& acceptance) {
    const std::string command = "RETR " + FtpRemoteName(transfer) + "\r\n";
    transfer.localName = transfer.url.path;
    transfer.transferType = MakeLocalName(transfer.localName);
    choose_type(transfer, transfer.localName);
    // A digest names the file's bytes, which text type would change on the way.
    if (!transfer.expectedDigest.algorithm.empty()) {
        transfer.transferType = TRANSFER_BINARY;
    }
    if (!TakeDownloadName(transfer)) {
        return fail(transfer, -1);
    }
    transfer.report->fileName(transfer.localName);
    SetCursor(uiResources.waitCursor);
    const int started = StartFtpTransfer(transfer, command, FtpDirection::download, acceptance);
    if (started == FTP_FILE_COMPLETE) {
        SetCursor(uiResources.arrowCursor);
        transfer.report->status("File Exists");
        NoteOutcome(transfer, EntryOutcome{Outcome::fileExists});
        return FTP_FILE_COMPLETE;
    }
    return finish_start(transfer, started);
}

int StartFtpUpload(Transfer& transfer) {
    // STOR would empty the remote file even when ours cannot be sent: nothing goes out for it.
    if (FileSizeByName(UploadFilePath(transfer.localDirectory, transfer.url.writtenPath)) < 0) {
        transfer.report->status("File open error");
        NoteOutcome(transfer, EntryOutcome{Outcome::failed, STATUS_NO_SUCH_FILE});
        return -1;
    }
    const std::string command = "STOR " + FtpRemoteName(transfer) + "\r\n";
    choose_type(transfer, StripToFileName(transfer.url.path));
    transfer.report->fileName(StripToFileName(transfer.url.path));
    SetCursor(uiResources.waitCursor);
    if (const int made = MakeFtpUploadFolders(transfer); made < 0) {
        return finish_start(transfer, made);
    }
    std::string acceptance;
    return finish_start(transfer, StartFtpTransfer(transfer, command, FtpDirection::upload, acceptance));
}

int AbandonFtpDownload(Transfer& transfer) {
    // The server may be sending already: it answers nothing more until it sees the data connection
    // closed and has ended the transfer with a reply of its own.
    CloseDataSockets(transfer);
    const int ended = ReadFtpReply(transfer).code;
    return finish_start(transfer, fail(transfer, ended == LOST_CONNECTION ? LOST_CONNECTION : -1));
}
