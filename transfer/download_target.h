// After the download request: the answer read, and the local file resumed, overwritten or found
// complete, then the download pump armed.
#pragma once

#include <string>

#include "entry/step_result.h"
#include "entry/transfer.h"

enum class DownloadStart {
    receiving,   // the pump is armed
    redirected,  // the entry holds the new URL
    complete,    // the local file already is the whole file: the entry is to be removed
    failed,      // failure or cancel
};

// How the download starts, with what the answer and the local file make of the entry: the
// redirection, the file found complete, or the first cause of a failure.
struct DownloadTarget {
    DownloadStart start = DownloadStart::receiving;
    StepResult cause{};
};

// `retrReply` is the text of the FTP reply that accepted RETR (empty for HTTP), which may announce
// the size.
DownloadTarget PrepareDownloadTarget(Transfer& transfer, const std::string& retrReply);
