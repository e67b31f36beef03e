// The FTP control connection: command lines out, replies in, and the login. Results: a reply code
// (below 400 is success), -1 when cancelled or refused, -16 when the connection is lost.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"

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

// Reads reply lines until the first that starts with three digits and a blank. Lines of a
// multi-line reply and text lines are passed over. A line ends with LF, with or without CR.
FtpReply ReadFtpReply(Transfer& transfer);
// The same without waiting: a final reply that has arrived, code 0 while none has, or -16. What a
// poll has read of a line that has not ended yet waits for the next reader.
FtpReply PollFtpReply(Transfer& transfer);
// Hands a final reply that a poll took to the next reader, for whom it was meant.
void KeepFtpReply(Transfer& transfer, const FtpReply& reply);
// A new control connection: nothing of the last one's replies is left over.
void ResetFtpReplies(Transfer& transfer);

// Sends `line` (ending in CR LF) and returns the reply that answers it. A greeting (220) is skipped
// wherever it arrives, so it is never read on its own.
FtpReply SendFtpCommand(Transfer& transfer, const std::string& line);

// A reply that never came: the cancel (-1) or the lost connection (-16) its code stands for.
StepResult UnansweredReply(const FtpReply& reply);

// Sends `line` as a step of the connect: the reply's code below 400; a reply from 400 up fails the
// connect with the reply as its reason.
Stepped<int> FtpConnectStep(Transfer& transfer, const std::string& line);

// USER and PASS, the e-mail address standing in for a missing password, with TLS asked for before
// and the data connections' protection after as ftp/ftp_security.h says: go on when logged in or
// when the request does not go to an FTP server, Connect_Failed when a reply refused the login.
StepResult FtpLogin(Transfer& transfer);
