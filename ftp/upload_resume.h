// An FTP upload cut off mid-file goes on from the server's size in its next attempt; any other
// upload replaces the server's file.
#pragma once

#include <cstdint>
#include <string>

#include "entry/step_result.h"
#include "entry/transfer.h"

// Where the upload starts: the server's size by SIZE when this entry's last attempt was cut off
// (UploadWasCutOff), the file goes in binary type and the server holds more than nothing and no
// more than the local file; else 0. A lost connection when the control connection broke.
Stepped<int64_t> FtpUploadOffset(Transfer& transfer, const std::string& remoteName);

// Just before STOR: REST at `offset` when past 0. A server that refuses REST gets `command` turned
// into APPE, which adds to the file it holds, of the size it stated. Fails only when no reply came.
StepResult RestartFtpUpload(Transfer& transfer, int64_t offset, const std::string& remoteName,
                            std::string& command);

// After the server confirmed a resumed upload: the file it holds has the local file's size, by
// SIZE, or what it holds is no copy (a failure left open). A server that gives no size is taken at
// its word; so is an upload that began at 0.
StepResult ResumedUploadIsWhole(Transfer& transfer, const std::string& remoteName);
