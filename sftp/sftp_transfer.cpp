/*
 * Moves one file over SFTP in either direction, on a control socket that RunSftpTransfer is
 * handed. After the login, download or upload settles the paths, the sizes and the start offset,
 * opens the remote file and passes it to the block loop in receive or send. The SFTP calls run
 * through DriveSsh, whose SSH_ABANDONED result means the wait was given up and is kept apart from
 * a server's refusal. The Transfer carries the shared state: bytePosition moves with the data,
 * while startPosition and startTime must be set before the loop because the speed limit is
 * reckoned from them.
 */
#include "sftp/sftp_transfer.h"

#include <algorithm>
#include <string>

#include "entry/download_index.h"
#include "entry/local_digest.h"
#include "entry/local_names.h"
#include "entry/transfer_phase.h"
#include "entry/transfer_progress.h"
#include "net/socket_api.h"
#include "net/speed_limit.h"
#include "net/transfer_file.h"
#include "net/waits.h"
#include "platform/kernel/kernel.h"
#include "platform/ssh/ssh.h"
#include "queue/upload_resume.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "sftp/remote_folders_made.h"
#include "sftp/sftp_login.h"
#include "sftp/ssh_wait.h"
#include "windows/main_windows.h"

namespace {

// Large enough that the session keeps many read requests under way at once.
constexpr int BLOCK_SIZE = 1 << 20;

// The buffer belongs to the transfer and keeps its full size even when a speed limit shortens the
// blocks, so only the first call allocates. The pointer holds until sshBlock is resized beyond its
// capacity or freed.
char* block_of(Transfer& transfer) {
    transfer.pump.sshBlock.resize(BLOCK_SIZE);
    return transfer.pump.sshBlock.data();
}

// Serves a failed stat or open too, whatever the cause: the status text is fixed, and the
// session's failure text carries the actual reason.
SftpResult no_such_file(Transfer& transfer, HSSH session) {
    transfer.report->status("No such file");
    return {SftpEnd::notStarted, StepResult::Failed(STATUS_NO_SUCH_FILE, SshFailureText(session))};
}

// Nothing moved, and nothing to say: the wait was given up, or the step said why itself.
SftpResult not_started() {
    return {SftpEnd::notStarted, StepResult::Failure()};
}

// The reason stays empty where the caller has already reported a status, as after a local read or
// write error.
SftpResult failed(std::string reason = "") {
    return {SftpEnd::failed, StepResult::Failure(std::move(reason))};
}

// The URL's path is absolute on the server; "/~/" opens it in the login's home folder.
bool remote_path(Transfer& transfer, HSSH session, std::string& path) {
    path = transfer.url.path;
    // Only the login's own home is resolved: "/~bob/x" matches neither test and goes to the server
    // as written.
    if (path.rfind("/~/", 0) != 0 && path != "/~") {
        return true;
    }
    char home[1024];
    const int length = DriveSsh(transfer, [&] { return SFTPRealPath(session, ".", home, sizeof home); });
    if (length < 0) {
        return false;
    }
    // substr(2) drops "/~" and keeps the next slash: with the home "/home/u", "/~/docs/a.txt"
    // becomes "/home/u/docs/a.txt", and "/~" alone becomes "/home/u".
    path = std::string(home, static_cast<size_t>(length)) + path.substr(2);
    return true;
}

// Under a speed limit the blocks shrink, so the average holds without long bursts.
int block_length() {
    // SpeedLimit is in KiB/s, so a block is about a quarter of a second's data: 400 gives 102400
    // bytes. A limit of 50 would give 12800 and is raised to 30000; 8192 would give 2097152 and is
    // cut to BLOCK_SIZE.
    return settings.SpeedLimit > 0 ? std::clamp(settings.SpeedLimit * 1024 / 4, 30000, BLOCK_SIZE)
                                   : BLOCK_SIZE;
}

// False when the wait for the limit was given up.
bool hold_back(Transfer& transfer) {
    // Only bytes moved in this run count. Including the part kept from an earlier attempt would
    // make a resumed transfer look far too fast and hold it back for long.
    const uint32_t delay = SpeedLimitDelay(transfer.bytePosition - transfer.startPosition,
                                           GetTickCount() - transfer.startTime, settings.SpeedLimit);
    if (delay > 0) {
        transfer.heldBackUntil = GetTickCount() + delay;
        TimedWait(transfer, mainWindow, delay);
    }
    // Checked even when there was no delay, so both block loops notice a given-up wait once per
    // block without a speed limit as well.
    return !WaitAbandoned(transfer);
}

SftpResult broke_off(HSSH session, int result) {
    return result == SSH_ABANDONED ? not_started() : failed(SshFailureText(session));
}

// A server that refuses the bytes (a full disk, a quota) is still connected: the reason says so.
SftpResult write_refused(HSSH session, int result) {
    // The error code is read before anything else can replace it. The range test relies on the
    // SFTP codes lying together from WSAESFTPNOSUCHFILE to WSAESFTPFAILURE; a code outside it is
    // treated as a broken session.
    const int error = socketApi.WSAGetLastError();
    if (result == SSH_ABANDONED || error < WSAESFTPNOSUCHFILE || error > WSAESFTPFAILURE) {
        return broke_off(session, result);
    }
    return failed("the server refused the write: " + SshFailureText(session));
}

// A file of the whole size that the URL's digest disowns is no copy: it goes aside, fetched anew,
// and `aside` says so, the first reason of the download.
int64_t resumable_size(Transfer& transfer, int64_t remoteSize, std::string& aside) {
    // ResumeOption 0 is the setting that resumes. With any other value the local size counts as 0,
    // so an existing file is overwritten. A negative size also becomes 0.
    const int64_t local =
        settings.ResumeOption == 0 ? std::max<int64_t>(LocalFileSize(transfer.localName), 0) : 0;
    // The digest is compared only at equal size, since it describes the whole file and a partial
    // one could not match. Any result but a mismatch keeps the file.
    if (local > 0 && local == remoteSize &&
        CompareFileDigest(transfer.localPath, transfer.expectedDigest) == DigestCheck::mismatch) {
        aside = "the local file has the whole size but another " + transfer.expectedDigest.algorithm + ", " +
                SetBadFileAside(transfer.localPath);
        return 0;
    }
    return local;
}

// Where the download starts: 0, or the local size to resume from; else the entry's outcome.
Stepped<int64_t> download_start(Transfer& transfer, int64_t remoteSize, std::string& aside) {
    // With a remote size of 1000, a local file of 1000 ends as fileExists, 1200 is a failure, 400
    // resumes at 400, and 0 starts anew. An empty remote file with no local bytes also takes the
    // last way, and so still yields an empty local file.
    const int64_t local = resumable_size(transfer, remoteSize, aside);
    if (local > 0 && local == remoteSize) {
        transfer.report->status("File Exists");
        return {0, StepResult{EntryOutcome{Outcome::fileExists}}};
    }
    if (local > remoteSize) {
        return {0, StepResult::Failed(STATUS_LOST_CONNECTION, "the local file has " + std::to_string(local) +
                                                                  " bytes, the remote one " +
                                                                  std::to_string(remoteSize))};
    }
    if (local == 0) {
        // Creating the file empties an old one, so a shorter download leaves no stale tail. It
        // also brings out an unwritable path before the remote file is opened. The handle is
        // closed at once because the later writes go by path.
        const HFILE file = _lcreat(transfer.localPath.c_str(), 0);
        if (file == HFILE_ERROR || _lclose(file) != 0) {
            transfer.report->status("File write error");
            return {0, StepResult::Failed(STATUS_LOST_CONNECTION)};
        }
    }
    return {local};
}

// A reason found before the data moved comes first, whatever follows.
SftpResult after_first_reason(SftpResult result, const std::string& first) {
    if (!first.empty()) {
        result.result.outcome.reason = first;
    }
    return result;
}

SftpResult receive(Transfer& transfer, HSFTPFILE file, HSSH session) {
    SetPhase(transfer, Phase::pumping);
    for (;;) {
        if (!hold_back(transfer)) {
            return not_started();
        }
        const int length = block_length();
        char* block = block_of(transfer);
        const int got = DriveSsh(transfer, [&] { return SFTPRead(file, block, length); });
        if (got < 0) {
            // The paced updates may have left out the latest bytes, so each exit after a read
            // brings the progress up to date first.
            UpdateProgress(transfer, MODE_RECEIVE);
            return broke_off(session, got);
        }
        if (got == 0) {
            UpdateProgress(transfer, MODE_RECEIVE);
            // A read of 0 is the end of the file. All bytes are in the local file by now, so a
            // close the server refuses does not spoil the download; only a wait given up does.
            return DriveSsh(transfer, [&] { return SFTPClose(file); }) == SSH_ABANDONED
                       ? not_started()
                       : SftpResult{SftpEnd::complete};
        }
        if (!WriteTransferFile(transfer, transfer.localPath, transfer.bytePosition, block, got)) {
            UpdateProgress(transfer, MODE_RECEIVE);
            transfer.report->status("File write error");
            return failed();
        }
        // Advanced only after the write succeeded, so bytePosition is both the count of bytes
        // written and the offset for the next block.
        transfer.bytePosition += got;
        UpdateProgressPaced(transfer, MODE_RECEIVE);
    }
}

SftpResult download(Transfer& transfer, HSSH session, std::string& aside) {
    std::string path;
    if (!remote_path(transfer, session, path)) {
        return no_such_file(transfer, session);
    }
    // The local name comes from the URL's path, not from the resolved one, so the server's home
    // folder has no part in it. It must be final before localPath is built and before
    // download_start looks up the local size.
    transfer.localName = transfer.url.path;
    transfer.transferType = MakeLocalName(transfer.localName);
    if (const StepResult named = TakeDownloadName(transfer); !named.ok()) {
        return {SftpEnd::notStarted, named};
    }
    const std::string name = StripToFileName(transfer.localName);
    transfer.report->fileName(name.c_str());
    transfer.localPath = settings.DOWNLOAD + "\\" + name;
    SFTPATTRIBUTES remote{};
    const int stated = DriveSsh(transfer, [&] { return SFTPStat(session, path.c_str(), &remote); });
    if (stated == SSH_ABANDONED) {
        return not_started();
    }
    // A folder is refused here, before a local file is created for it.
    if (stated != 0 || remote.type == SFTPTYPE::folder) {
        return no_such_file(transfer, session);
    }
    transfer.fileSize = remote.size;
    transfer.report->fileSize(std::to_string(remote.size).c_str());
    const Stepped<int64_t> start = download_start(transfer, remote.size, aside);
    if (!start.ok()) {
        // A start that is not ok covers two cases: the file is already here in full, which gets
        // its own end, or the download cannot begin.
        const bool exists = start.result.outcome.kind == Outcome::fileExists;
        return {exists ? SftpEnd::fileExists : SftpEnd::notStarted, start.result};
    }
    const int64_t offset = start.value;
    transfer.resuming = offset > 0 ? 1 : 0;
    transfer.bytePosition = offset;
    transfer.startPosition = offset;
    transfer.startTime = GetTickCount();
    // The local file exists by now, either created empty or kept for resuming, so there is a file
    // to mark with its origin.
    SetFileOrigin(transfer.localPath.c_str(), DownloadIndexUrl(transfer.url.storedForm));
    HSFTPFILE file = nullptr;
    const int opened =
        DriveSsh(transfer, [&] { return SFTPOpen(session, path.c_str(), SFTP_READ, offset, &file); });
    if (opened != 0) {
        return opened == SSH_ABANDONED ? not_started() : no_such_file(transfer, session);
    }
    UpdateProgress(transfer, MODE_RECEIVE);
    return receive(transfer, file, session);
}

// Everything read from the local file goes out, what the server has not taken offered again.
SftpResult send(Transfer& transfer, HSFTPFILE file, HSSH session) {
    SetPhase(transfer, Phase::pumping);
    // Two positions run here: `read` is how far the local file has been read, bytePosition how
    // much the server has taken. They agree again once the inner loop has sent the whole block.
    for (int64_t read = transfer.bytePosition;;) {
        if (!hold_back(transfer)) {
            return not_started();
        }
        char* block = block_of(transfer);
        const long count = ReadTransferFile(transfer, transfer.localPath, read, block, block_length());
        if (count < 0) {
            transfer.report->status(count == TRANSFER_FILE_UNOPENED ? "File open error" : "File read error");
            return failed();
        }
        if (count == 0) {
            break;
        }
        read += count;
        for (long sent = 0; sent < count;) {
            // The server may take less than offered: of 1000 bytes it takes 600, and the next
            // round offers the 400 from block + 600.
            const int taken = DriveSsh(
                transfer, [&] { return SFTPWrite(file, block + sent, static_cast<int>(count - sent)); });
            if (taken < 0) {
                // The result is built before the progress update, because it depends on the last
                // error code, which further calls could change.
                const SftpResult end = write_refused(session, taken);
                UpdateProgress(transfer, MODE_SEND);
                return end;
            }
            sent += taken;
            transfer.bytePosition += taken;
            UpdateProgressPaced(transfer, MODE_SEND);
        }
    }
    const int closed = DriveSsh(transfer, [&] { return SFTPClose(file); });
    // Unlike in receive, a failed close counts: the server may refuse data it had accepted only at
    // this point.
    const SftpResult end = closed == 0 ? SftpResult{SftpEnd::complete} : write_refused(session, closed);
    UpdateProgress(transfer, MODE_SEND);
    return end;
}

// The server's file must have the local file's size: anything else is no copy of it.
SftpResult check_sent_size(Transfer& transfer, HSSH session, const std::string& path) {
    SFTPATTRIBUTES remote{};
    const int stated = DriveSsh(transfer, [&] { return SFTPStat(session, path.c_str(), &remote); });
    if (stated != 0) {
        return broke_off(session, stated);
    }
    // The local size is looked up again, so a file that grew or shrank while it was sent fails
    // too, even if the server holds the byte count announced at the start.
    if (remote.size != transfer.fileSize || FileSizeByName(transfer.localPath) != transfer.fileSize) {
        return failed("the server holds " + std::to_string(remote.size) + " of " +
                      std::to_string(transfer.fileSize) + " bytes");
    }
    return {SftpEnd::complete};
}

// Where the upload starts: the server's size when the entry's last attempt was cut off and the server
// holds no more than the local file, else 0; -1 when the wait was given up.
int64_t upload_start(Transfer& transfer, HSSH session, const std::string& path) {
    if (!UploadWasCutOff(transfer)) {
        return 0;
    }
    SFTPATTRIBUTES remote{};
    const int stated = DriveSsh(transfer, [&] { return SFTPStat(session, path.c_str(), &remote); });
    if (stated == SSH_ABANDONED) {
        return -1;
    }
    // An equal size is accepted: nothing is left to send, and the size check still follows. A
    // longer remote file, say 1200 bytes against 1000, starts from 0, as does a failed stat, since
    // the file may not exist yet.
    return stated == 0 && remote.type == SFTPTYPE::file && remote.size > 0 && remote.size <= transfer.fileSize
               ? remote.size
               : 0;
}

SftpResult upload(Transfer& transfer, HSSH session) {
    std::string path;
    if (!remote_path(transfer, session, path)) {
        return no_such_file(transfer, session);
    }
    transfer.localPath = UploadFilePath(transfer.localDirectory, transfer.url.writtenPath);
    // Needed before upload_start, which measures the server's file against it.
    transfer.fileSize = std::max<int64_t>(FileSizeByName(transfer.localPath), 0);
    transfer.report->fileName(StripToFileName(transfer.localPath).c_str());
    transfer.report->fileSize(std::to_string(transfer.fileSize).c_str());
    const int64_t offset = upload_start(transfer, session, path);
    if (offset < 0) {
        return not_started();
    }
    if (!MakeSftpUploadFolders(transfer, session, path)) {
        return not_started();
    }
    transfer.bytePosition = offset;
    transfer.startPosition = offset;
    transfer.startTime = GetTickCount();
    HSFTPFILE file = nullptr;
    // Resuming must keep the bytes the server already holds. A start from 0 truncates, or a longer
    // old file would keep its tail.
    const UINT mode = offset > 0 ? SFTP_WRITE_AT : SFTP_WRITE_TRUNCATE;
    const int opened =
        DriveSsh(transfer, [&] { return SFTPOpen(session, path.c_str(), mode, offset, &file); });
    if (opened != 0) {
        return opened == SSH_ABANDONED ? not_started() : no_such_file(transfer, session);
    }
    UpdateProgress(transfer, MODE_SEND);
    const SftpResult sent = send(transfer, file, session);
    return sent.end == SftpEnd::complete ? check_sent_size(transfer, session, path) : sent;
}

}  // namespace

SftpResult RunSftpTransfer(Transfer& transfer, int mode) {
    HSSH session = SSHOpenSession(transfer.controlSocket, transfer.url.host.c_str(), transfer.url.port);
    if (session == nullptr) {
        return {SftpEnd::notStarted, StepResult::ConnectFailed()};
    }
    WatchSshSocket(transfer, true);
    // A failed login is returned as it stands: the end is already notStarted, with the login's own
    // reason.
    SftpResult end{SftpEnd::notStarted, StartSshSession(transfer, session)};
    if (end.result.ok()) {
        std::string aside;
        // after_first_reason takes `aside` by reference, so it sees the text download stores there
        // whichever argument is evaluated first.
        end = mode == MODE_RECEIVE ? after_first_reason(download(transfer, session, aside), aside)
                                   : upload(transfer, session);
    }
    // The session is gone before the socket it runs on, which the completion closes.
    SSHCloseSession(session);
    // The connection may have gone during the transfer, so the watch is withdrawn only while there
    // is still a socket.
    if (ControlConnected(transfer)) {
        WatchSshSocket(transfer, false);
    }
    return end;
}
