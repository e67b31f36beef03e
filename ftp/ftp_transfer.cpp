#include "ftp/ftp_transfer.h"

#include "entry/entry_outcome.h"
#include "entry/local_names.h"
#include "entry/progress_window.h"
#include "entry/transfer_state.h"
#include "ftp/ftp_data_connection.h"
#include "ftp/ftp_session.h"
#include "http/http_request.h"
#include "http/http_response.h"
#include "net/data_pumps.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "settings/settings.h"
#include "windows/ui_resources.h"

namespace {

// Passive unless the setting says otherwise or the server declines PASV.
int open_data_connection(TransferState& transfer, bool& passive) {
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
int fail(TransferState& transfer, int result) {
    if (result == LOST_CONNECTION || !transfer.connected || transfer.cancelRequested) {
        return result;
    }
    return SendFtpCommand(transfer, "TYPE A N\r\n").code == LOST_CONNECTION ? LOST_CONNECTION : result;
}

// A reply of 400 or more ends the transfer before its data connection is used.
int refused_or_failed(TransferState& transfer, int code) {
    if (code < 0) {
        return fail(transfer, code);
    }
    CloseDataSockets(transfer);
    return fail(transfer, -1);
}

// A download with "Auto Resume" asks the server to start where the local file ends: 0, or a failure.
int ask_restart(TransferState& transfer) {
    // Servers refuse REST in ASCII type, and text may change its length on the way: fetched whole.
    if (transfer.transferType == TRANSFER_TEXT) {
        transfer.bytePosition = 0;
        transfer.resuming = 0;
        return 0;
    }
    transfer.bytePosition = LocalFileSize(transfer.localName);
    if (transfer.bytePosition <= 0) {
        transfer.resuming = 0;
        return 0;
    }
    transfer.resuming = 1;
    const int code = SendFtpCommand(transfer, "REST " + std::to_string(transfer.bytePosition) + "\r\n").code;
    return code < 0 || code >= FTP_FAILURE_CODE ? refused_or_failed(transfer, code) : 0;
}

// A download goes on with its local file, which the transfer prepares once RETR has been accepted.
int hand_over(TransferState& transfer, FtpDirection direction) {
    return direction == FtpDirection::upload ? StartSend(transfer) : 0;
}

// Each transfer's own type: the Filetype setting's Binary or ASCII when it names one, else the type
// of the file's name, for uploads as for downloads.
void choose_type(TransferState& transfer, std::string_view name) {
    const bool fixed = settings.Filetype == TRANSFER_BINARY || settings.Filetype == TRANSFER_TEXT;
    transfer.transferType =
        fixed ? static_cast<int16_t>(settings.Filetype) : TransferTypeOfName(ShortName(name));
}

std::string remote_name(TransferState& transfer) {
    const std::string& path = transfer.url.path;
    return !path.empty() && path[0] == '/' ? path.substr(1) : path;
}

int finish_start(int result) {
    SetCursor(uiResources.arrowCursor);
    if (result >= 0) {
        return 0;
    }
    // A data connection that could not be made and a target that could not be written have noted
    // their own cause, which this one does not replace.
    NoteOutcome(EntryOutcome{Outcome::failed,
                             result == LOST_CONNECTION ? STATUS_LOST_CONNECTION : STATUS_NO_SUCH_FILE});
    return -1;
}

}  // namespace

int SendTypeCommand(TransferState& transfer) {
    const char* command = transfer.transferType == TRANSFER_TEXT ? "TYPE A N\r\n" : "TYPE I\r\n";
    const int code = SendFtpCommand(transfer, command).code;
    return code < 0 ? code : 0;
}

int StartFtpTransfer(TransferState& transfer, const std::string& command, FtpDirection direction,
                     std::string& acceptance) {
    transfer.bytePosition = 0;
    const int typed = SendTypeCommand(transfer);
    if (typed < 0) {
        return typed;
    }
    bool passive = false;
    const int opened = open_data_connection(transfer, passive);
    if (opened < 0) {
        return fail(transfer, opened);
    }
    if (direction == FtpDirection::download && settings.ResumeOption == 0) {
        const int restarted = ask_restart(transfer);
        if (restarted < 0) {
            return restarted;
        }
    } else {
        transfer.bytePosition = 0;
        transfer.startPosition = 0;
        transfer.resuming = 0;
    }
    const FtpReply reply = SendFtpCommand(transfer, command);
    if (reply.code < 0 || reply.code >= FTP_FAILURE_CODE) {
        if (reply.code >= FTP_FAILURE_CODE) {
            NoteReason(ReplyReason(reply));
        }
        return refused_or_failed(transfer, reply.code);
    }
    acceptance = reply.text;
    if (!passive && AcceptDataConnection(transfer) < 0) {
        return fail(transfer, -1);
    }
    return hand_over(transfer, direction);
}

int StartFtpDownload(TransferState& transfer, std::string& acceptance) {
    const std::string command = "RETR " + remote_name(transfer) + "\r\n";
    transfer.localName = transfer.url.path;
    MakeLocalName(transfer.localName);
    choose_type(transfer, transfer.localName);
    if (!TakeDownloadName(transfer)) {
        return fail(transfer, -1);
    }
    SetProgressFileName(transfer.localName.c_str());
    SetCursor(uiResources.waitCursor);
    return finish_start(StartFtpTransfer(transfer, command, FtpDirection::download, acceptance));
}

int StartFtpUpload(TransferState& transfer) {
    // STOR would empty the remote file even when ours cannot be sent: nothing goes out for it.
    if (FileSizeByName(UploadFilePath(transfer.localDirectory, transfer.url.writtenPath)) < 0) {
        SetProgressStatus("File open error");
        NoteOutcome(EntryOutcome{Outcome::failed, STATUS_NO_SUCH_FILE});
        return -1;
    }
    const std::string command = "STOR " + remote_name(transfer) + "\r\n";
    choose_type(transfer, StripToFileName(transfer.url.path));
    SetProgressFileName(StripToFileName(transfer.url.path).c_str());
    SetCursor(uiResources.waitCursor);
    std::string acceptance;
    return finish_start(StartFtpTransfer(transfer, command, FtpDirection::upload, acceptance));
}

int AbandonFtpDownload(TransferState& transfer) {
    return finish_start(fail(transfer, -1));
}
