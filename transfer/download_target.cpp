#include "transfer/download_target.h"

#include <string>

#include "entry/disposition_name.h"
#include "entry/download_index.h"
#include "entry/local_digest.h"
#include "entry/local_names.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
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
void drop_connection(Transfer& transfer) {
    CloseSocket(transfer.dataSocket);
    // An FTP transfer has a control connection besides its data connection; HTTP reads its answer
    // on the one connection, closed just now.
    if (transfer.protocol == PROTOCOL_FTP) {
        CloseSocket(transfer.controlSocket);
    }
    transfer.controlSocket = 0;
    SetPhase(transfer, Phase::ended);
}

bool create_empty(const std::string& path) {
    const HFILE file = _lcreat(path.c_str(), 0);
    return file != HFILE_ERROR && _lclose(file) == 0;
}

// The answer's reader has put where to in its cause.
DownloadTarget after_redirect(Transfer& transfer, const StepResult& cause) {
    drop_connection(transfer);
    return {DownloadStart::redirected, cause};
}

// The Cancel's own result marks the entry and ends the run.
DownloadTarget after_abandon(Transfer& transfer, const StepResult& cause) {
    drop_connection(transfer);
    if (transfer.cancelRequested) {
        run.working = 0;
    }
    return {DownloadStart::failed, cause};
}

DownloadTarget after_failure(Transfer& transfer, const StepResult& cause) {
    // An answer that broke off is a lost connection; an error status has its own cause.
    // A failed ranged request keeps the partial file, unless the answer proved it wrong: then the
    // entry starts again from zero, but only when the file could be emptied, or the retry would
    // ask for the same range for ever. A refusal without the size asks for the whole file next.
    const bool wrong = transfer.resuming && transfer.partialWrong;
    const bool again =
        (wrong && create_empty(transfer.localPath)) || (transfer.resuming && transfer.checkWholeSize);
    drop_connection(transfer);
    transfer.resuming = 0;
    return {DownloadStart::failed, FirstCause(cause, StepResult::Failed(STATUS_LOST_CONNECTION, "", again))};
}

// A file complete by its size that its digest disowns is set aside and the entry taken again, whole.
DownloadTarget fetch_whole_again(Transfer& transfer, const StepResult& cause) {
    transfer.report->status("Checksum mismatch");
    const std::string reason = "the local file has the whole size but another " +
                               transfer.expectedDigest.algorithm + ", " + SetBadFileAside(transfer.localPath);
    transfer.resuming = 0;
    drop_connection(transfer);
    return {DownloadStart::failed,
            FirstCause(cause, StepResult::Failed(STATUS_CHECKSUM_MISMATCH, reason, true))};
}

DownloadTarget skip_complete_file(Transfer& transfer, const StepResult& cause) {
    if (CompareFileDigest(transfer.localPath, transfer.expectedDigest) == DigestCheck::mismatch) {
        return fetch_whole_again(transfer, cause);
    }
    transfer.report->status("File Exists");
    transfer.resuming = 0;
    drop_connection(transfer);
    return {DownloadStart::complete, FirstCause(cause, StepResult{EntryOutcome{Outcome::fileExists}})};
}

// The size by SIZE or the reply to RETR; a failure when the restart offset lies beyond it, so that
// the local file cannot be the start of the remote one and is left as it is.
StepResult take_ftp_size(Transfer& transfer, const std::string& retrReply) {
    const auto announced = FindAnnouncedSize(retrReply);
    const int64_t offset = transfer.resuming ? transfer.bytePosition : 0;
    const int64_t size = RemoteFileSize(transfer.serverSize,
                                        announced ? std::optional(announced->bytes) : std::nullopt, offset);
    if (size < 0) {
        transfer.fileSize = 0;
        return StepResult::goOn();
    }
    // The figure's own words where it gave the size, SIZE's number where that did.
    const bool byFigure = transfer.serverSize < 0;
    transfer.report->fileSize(byFigure ? announced->shown : std::to_string(size));
    transfer.fileSize = size;
    if (offset > size) {
        return StepResult::Failure("the local file has " + std::to_string(offset) +
                                   " bytes, the remote one " + std::to_string(size));
    }
    return StepResult::goOn();
}

void take_local_path(Transfer& transfer) {
    const std::string name = StripToFileName(transfer.localName);
    transfer.report->fileName(name);
    transfer.localPath = settings.DOWNLOAD + "\\" + name;
}

}  // namespace

DownloadTarget PrepareDownloadTarget(Transfer& transfer, const std::string& retrReply) {
    SetPhase(transfer, Phase::answer);
    SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(transfer.entryIndex), 0);
    take_local_path(transfer);
    transfer.pump.buffer->fillCount = 0;
    transfer.bodyDecoding = nullptr;
    StepResult cause;
    if (transfer.protocol == PROTOCOL_FTP) {
        cause = take_ftp_size(transfer, retrReply);
        if (!cause.ok()) {
            return {DownloadStart::failed, cause};
        }
    }
    transfer.startTime = GetCurrentTime();
    if (transfer.protocol == PROTOCOL_HTTP) {
        const HttpResponse response = ReceiveHttpResponse(transfer, run.mode);
        cause = response.cause;
        switch (response.result) {
            case HttpResult::redirected:
                return after_redirect(transfer, cause);
            case HttpResult::abandoned:
                return after_abandon(transfer, cause);
            case HttpResult::failed:
            case HttpResult::notFound:
                return after_failure(transfer, cause);
            default:
                break;
        }
        const std::string urlName = transfer.localName;
        if (const StepResult named = TakeDispositionName(transfer); !named.ok()) {
            drop_connection(transfer);
            return {DownloadStart::failed, FirstCause(cause, named)};
        }
        if (transfer.localName != urlName) {
            take_local_path(transfer);
        }
        if (transfer.checkWholeSize) {
            transfer.checkWholeSize = 0;
            const int64_t local = LocalFileSize(transfer.localName);
            if (local > 0 && local == transfer.fileSize) {
                return skip_complete_file(transfer, cause);
            }
        }
        transfer.bytePosition = transfer.resuming ? LocalFileSize(transfer.localName) : 0;
        if (transfer.resuming && transfer.bytePosition == transfer.fileSize && transfer.bytePosition > 0) {
            return skip_complete_file(transfer, cause);
        }
        transfer.report->fileSize(std::to_string(transfer.fileSize));
    }
    if (!transfer.resuming) {
        if (!CreateTransferFile(transfer, transfer.localPath)) {
            transfer.report->status("File write error");
            drop_connection(transfer);
            return {DownloadStart::failed, FirstCause(cause, StepResult::Failed(STATUS_LOST_CONNECTION))};
        }
        transfer.startPosition = 0;
    } else {
        transfer.startPosition = transfer.bytePosition;
    }
    // The user information stays out: the attribute is readable by anyone who can read the file.
    SetFileOrigin(transfer.localPath.c_str(), DownloadIndexUrl(transfer.url.storedForm));
    StartReceive(transfer);
    return {DownloadStart::receiving, cause};
}
