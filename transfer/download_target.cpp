#include "transfer/download_target.h"

#include <string>

#include "entry/disposition_name.h"
#include "entry/download_index.h"
#include "entry/entry_outcome.h"
#include "entry/local_digest.h"
#include "entry/local_names.h"
#include "entry/transfer_state.h"
#include "ftp/announced_size.h"
#include "ftp/ftp_session.h"
#include "ftp/remote_size.h"
#include "http/http_header.h"
#include "http/http_response.h"
#include "net/connection.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "net/transfer_file.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "transfer/pump_completion.h"
#include "transfer/run.h"
#include "windows/main_windows.h"

namespace {

// The connection is given up; the entry's next step is posted by the caller of this.
void drop_connection() {
    CloseSocket(transferState.dataSocket);
    // An FTP transfer has a control connection besides its data connection; HTTP reads its answer
    // on the one connection, closed just now.
    if (transferState.protocol == PROTOCOL_FTP) {
        CloseSocket(transferState.controlSocket);
    }
    transferState.controlSocket = 0;
    transferState.connected = 0;
}

bool create_empty(const std::string& path) {
    const HFILE file = _lcreat(path.c_str(), 0);
    return file != HFILE_ERROR && _lclose(file) == 0;
}

DownloadStart after_redirect() {
    NoteOutcome(EntryOutcome{Outcome::redirected});
    drop_connection();
    return DownloadStart::redirected;
}

// The Cancel's own result marks the entry and ends the run.
DownloadStart after_abandon() {
    drop_connection();
    if (transferState.cancelRequested) {
        transferState.runWorking = 0;
    }
    return DownloadStart::failed;
}

DownloadStart after_failure() {
    // An answer that broke off is a lost connection; an error status has noted its own cause.
    // A failed ranged request keeps the partial file, unless the answer proved it wrong: then the
    // entry starts again from zero, but only when the file could be emptied, or the retry would
    // ask for the same range for ever. A refusal without the size asks for the whole file next.
    const bool wrong = transferState.resuming && transferState.partialWrong;
    const bool again = (wrong && create_empty(transferState.localPath)) ||
                       (transferState.resuming && transferState.checkWholeSize);
    NoteOutcome(EntryOutcome{Outcome::failed, STATUS_LOST_CONNECTION, again});
    drop_connection();
    transferState.resuming = 0;
    return DownloadStart::failed;
}

// A file complete by its size that its digest disowns is set aside and the entry taken again, whole.
DownloadStart fetch_whole_again() {
    transferState.report->status("Checksum mismatch");
    NoteReason("the local file has the whole size but another " + transferState.expectedDigest.algorithm +
               ", " + SetBadFileAside(transferState.localPath));
    NoteOutcome(EntryOutcome{Outcome::failed, STATUS_CHECKSUM_MISMATCH, true});
    transferState.resuming = 0;
    drop_connection();
    return DownloadStart::failed;
}

DownloadStart skip_complete_file() {
    if (CompareFileDigest(transferState.localPath, transferState.expectedDigest) == DigestCheck::mismatch) {
        return fetch_whole_again();
    }
    transferState.report->status("File Exists");
    NoteOutcome(EntryOutcome{Outcome::fileExists});
    transferState.resuming = 0;
    drop_connection();
    return DownloadStart::complete;
}

// The size by SIZE or the reply to RETR; false when the restart offset lies beyond it, so that the
// local file cannot be the start of the remote one and is left as it is.
bool take_ftp_size(const std::string& retrReply) {
    const auto announced = FindAnnouncedSize(retrReply);
    const int64_t offset = transferState.resuming ? transferState.bytePosition : 0;
    const int64_t size = RemoteFileSize(transferState.serverSize,
                                        announced ? std::optional(announced->bytes) : std::nullopt, offset);
    if (size < 0) {
        transferState.fileSize = 0;
        return true;
    }
    // The figure's own words where it gave the size, SIZE's number where that did.
    const bool byFigure = transferState.serverSize < 0;
    transferState.report->fileSize(byFigure ? announced->shown : std::to_string(size));
    transferState.fileSize = size;
    if (offset > size) {
        NoteReason("the local file has " + std::to_string(offset) + " bytes, the remote one " +
                   std::to_string(size));
        return false;
    }
    return true;
}

void take_local_path() {
    const std::string name = StripToFileName(transferState.localName);
    transferState.report->fileName(name);
    transferState.localPath = settings.DOWNLOAD + "\\" + name;
}

}  // namespace

DownloadStart PrepareDownloadTarget(const std::string& retrReply) {
    SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(transferState.entryIndex), 0);
    take_local_path();
    dataBuffer.fillCount = 0;
    transferState.bodyDecoding = nullptr;
    if (transferState.protocol == PROTOCOL_FTP && !take_ftp_size(retrReply)) {
        return DownloadStart::failed;
    }
    transferState.startTime = GetCurrentTime();
    if (transferState.protocol == PROTOCOL_HTTP) {
        switch (ReceiveHttpResponse(transferState, run.mode)) {
            case HttpResult::redirected:
                return after_redirect();
            case HttpResult::abandoned:
                return after_abandon();
            case HttpResult::failed:
            case HttpResult::notFound:
                return after_failure();
            default:
                break;
        }
        const std::string urlName = transferState.localName;
        if (!TakeDispositionName(transferState)) {
            drop_connection();
            return DownloadStart::failed;
        }
        if (transferState.localName != urlName) {
            take_local_path();
        }
        if (transferState.checkWholeSize) {
            transferState.checkWholeSize = 0;
            const int64_t local = LocalFileSize(transferState.localName);
            if (local > 0 && local == transferState.fileSize) {
                return skip_complete_file();
            }
        }
        transferState.bytePosition = transferState.resuming ? LocalFileSize(transferState.localName) : 0;
        if (transferState.resuming && transferState.bytePosition == transferState.fileSize &&
            transferState.bytePosition > 0) {
            return skip_complete_file();
        }
        transferState.report->fileSize(std::to_string(transferState.fileSize));
    }
    if (!transferState.resuming) {
        if (!CreateTransferFile(transferState.localPath)) {
            transferState.report->status("File write error");
            NoteOutcome(EntryOutcome{Outcome::failed, STATUS_LOST_CONNECTION});
            drop_connection();
            return DownloadStart::failed;
        }
        transferState.startPosition = 0;
    } else {
        transferState.startPosition = transferState.bytePosition;
    }
    // The user information stays out: the attribute is readable by anyone who can read the file.
    SetFileOrigin(transferState.localPath.c_str(), DownloadIndexUrl(transferState.url.storedForm));
    StartReceive();
    return DownloadStart::receiving;
}
