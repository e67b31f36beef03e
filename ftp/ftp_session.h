// The FTP control connection: command lines out, replies in, and the login. Results: a reply code
// (below 400 is success), -1 when cancelled or refused, -16 when the connection is lost.
#pragma once

#include "entry/transfer_state.h"

#include <string>

// Reply codes from here up mean failure, whatever the command.
constexpr int FTP_FAILURE_CODE = 400;

// A final reply: its code, or -1 when cancelled and -16 when the connection is lost; and its text
// after the code and blank, without CR LF (empty when it had none). A line longer than the reader's
// 1024-byte line buffer keeps only what fitted.
struct FtpReply {
    int code = -1;
    std::string text;
};

// "550 Failed to open file.": a refusal as the entry's reason.
std::string ReplyReason(const FtpReply& reply);

// Reads reply lines until the first that starts with three digits and a blank.
// Lines of a multi-line reply, text lines and lines of four characters or fewer are passed over.
FtpReply ReadFtpReply(TransferState& transfer);

// Sends `line` (ending in CR LF) and returns the reply that answers it. A greeting (220) is skipped
// wherever it arrives, so it is never read on its own.
FtpReply SendFtpCommand(TransferState& transfer, const std::string& line);

// USER and PASS, the e-mail address standing in for a missing password: 0 when logged in or when
// the request does not go to an FTP server, -1 when a reply refused the login, or -16.
int FtpLogin(TransferState& transfer);
