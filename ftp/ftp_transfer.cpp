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
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "windows/ui_resources.h"

namespace {

// Passive unless the setting says otherwise or the server declines PASV.
int open_data_connection(bool& passive) {
    passive = settings.Passive != 0;
    if (passive) {
        const int opened = OpenPassiveDataConnection();
        if (opened != PASSIVE_REFUSED) {
            return opened;
        }
        passive = false;
    }
    return OpenActiveDataPort();
}

// The server is told to go back to its default type; then the failure is passed on.
int fail(int result) {
    if (result == LOST_CONNECTION || !transferState.connected || transferState.cancelRequested) {
        return result;
    }
    return SendFtpCommand("TYPE A N\r\n").code == LOST_CONNECTION ? LOST_CONNECTION : result;
}

// A reply of 400 or more ends the transfer before its data connection is used.
int refused_or_failed(int code) {
    if (code < 0) {
        return fail(code);
    }
    CloseDataSockets();
    return fail(-1);
}

// A download with "Auto Resume" asks the server to start where the local file ends: 0, or a failure.
// The HTTP answers' work file holds a header, never the start of a download.
int ask_restart() {
    const std::string& name = transferState.localName;
    transferState.bytePosition = IsHttpWorkFile(name) ? 0 : LocalFileSize(name);
    if (transferState.bytePosition <= 0) {
        transferState.resuming = 0;
        return 0;
    }
    transferState.resuming = 1;
    const int code = SendFtpCommand("REST " + std::to_string(transferState.bytePosition) + "\r\n").code;
    return code < 0 || code >= FTP_FAILURE_CODE ? refused_or_failed(code) : 0;
}

// A download goes on with its local file, which the transfer prepares once RETR has been accepted.
int hand_over(FtpDirection direction) {
    return direction == FtpDirection::upload ? StartSend(transferState) : 0;
}

std::string remote_name() {
    const std::string& path = transferState.url.path;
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

int SendTypeCommand() {
    const char* command = transferState.transferType == TRANSFER_TEXT ? "TYPE A N\r\n" : "TYPE I\r\n";
    const int code = SendFtpCommand(command).code;
    return code < 0 ? code : 0;
}

int StartFtpTransfer(const std::string& command, FtpDirection direction, std::string& acceptance) {
    transferState.bytePosition = 0;
    const int typed = SendTypeCommand();
    if (typed < 0) {
        return typed;
    }
    bool passive = false;
    const int opened = open_data_connection(passive);
    if (opened < 0) {
        return fail(opened);
    }
    if (direction == FtpDirection::download && settings.ResumeOption == 0) {
        const int restarted = ask_restart();
        if (restarted < 0) {
            return restarted;
        }
    } else {
        transferState.bytePosition = 0;
        transferState.startPosition = 0;
        transferState.resuming = 0;
    }
    const FtpReply reply = SendFtpCommand(command);
    if (reply.code < 0 || reply.code >= FTP_FAILURE_CODE) {
        return refused_or_failed(reply.code);
    }
    acceptance = reply.text;
    if (!passive && AcceptDataConnection() < 0) {
        return fail(-1);
    }
    return hand_over(direction);
}

int StartFtpDownload(std::string& acceptance) {
    const std::string command = "RETR " + remote_name() + "\r\n";
    transferState.localName = transferState.url.path;
    MakeShortName(transferState.localName);
    SetProgressFileName(transferState.localName.c_str());
    SetCursor(uiResources.waitCursor);
    return finish_start(StartFtpTransfer(command, FtpDirection::download, acceptance));
}

int StartFtpUpload() {
    // STOR would empty the remote file even when ours cannot be sent: nothing goes out for it.
    if (FileSizeByName(UploadFilePath(transferState.localDirectory, transferState.url.path)) < 0) {
        SetProgressStatus("File open error");
        NoteOutcome(EntryOutcome{Outcome::failed, STATUS_NO_SUCH_FILE});
        return -1;
    }
    const std::string command = "STOR " + remote_name() + "\r\n";
    SetProgressFileName(StripToFileName(transferState.url.path).c_str());
    SetCursor(uiResources.waitCursor);
    std::string acceptance;
    return finish_start(StartFtpTransfer(command, FtpDirection::upload, acceptance));
}

int AbandonFtpDownload() {
    return finish_start(fail(-1));
}
