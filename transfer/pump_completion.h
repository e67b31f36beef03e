// Where the pumps hand over to other steps: the first result of a download to the completion, the
// end of an upload to the server's answer.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"
#include "net/data_pumps.h"

// Arms the download (FD_READ and FD_CLOSE of dataSocket on UM_DATA_RECV) and runs it once
// straight away, handing a final result to the completion. Returns 0.
int StartReceive(Transfer& transfer);

// Whether the server took the upload: its answer to an HTTP request (ReceiveHttpResponse), else the
// FTP server's final reply (ftp/ftp_end.h).
StepResult FinishSend(Transfer& transfer);

// SendData, and at the end of the file the server's answer, which decides: Pump::done, Pump::wait or
// Pump::failed, with what the server's refusal makes of the entry. A redirection stored nothing.
struct SentFile {
    PumpResult pump;
    StepResult cause{};
};
SentFile SendFile(Transfer& transfer);
