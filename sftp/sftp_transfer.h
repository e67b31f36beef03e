// One file over SFTP: the session started on the connected control socket, the file moved, the
// session ended. The whole transfer runs in the connected step, its waits handling the run's
// messages, so Cancel, the stall watch and the progress window work as they do for FTP's replies.
#pragma once

#include "entry/step_result.h"

#include "entry/transfer.h"

enum class SftpEnd {
    notStarted,  // nothing moved: the entry's outcome, left open when the wait was given up
    fileExists,  // the local file has the remote size already ("File Exists")
    complete,    // every byte moved; the completion checks the sizes
    failed,      // broke off with what came kept
};

// How the transfer ended, and the outcome or, when data moved, the reason found first.
struct SftpResult {
    SftpEnd end = SftpEnd::notStarted;
    StepResult result{};
};

SftpResult RunSftpTransfer(Transfer& transfer, int mode);
