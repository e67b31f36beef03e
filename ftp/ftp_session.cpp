/*
 * Carries command lines and replies over an FTP control connection and logs in on it.
 * SendFtpCommand writes one line, then ReadFtpReply pumps messages and calls PollFtpReply until a
 * final reply is complete. A half-read line and a kept reply live in transfer.ftpReply, so one
 * reader can stop and the next carry on; FtpLogin clears that state before its first command.
 * Negative codes mean that no reply came, and UnansweredReply turns them into a step result.
 */
#include "ftp/ftp_session.h"

#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/ftp_security.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "windows/ui_resources.h"

namespace {

constexpr size_t REPLY_LINE_SIZE = 1024;
constexpr int GREETING_CODE = 220;
constexpr int EMAIL_SIZE = 256;
constexpr int LOGGED_IN = 230;
constexpr int NEED_PASSWORD = 331;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "123\r\n" is no final reply: the code must be followed by a blank.
bool is_final_line(const std::string& line) {
    // The size test comes first, so the indexes stay in range. "226-Done" is passed over for its
    // hyphen, "226 Done" ends the reply.
    return line.size() >= 4 && is_digit(line[0]) && is_digit(line[1]) && is_digit(line[2]) && line[3] == ' ';
}

// Call it only with a line that is_final_line accepted, since the digits are not checked here:
// "331 " gives 300 + 30 + 1.
int code_of(const std::string& line) {
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// A line cut at the buffer's end may have lost its CR LF, or kept only the CR.
std::string text_after_code(std::string line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // The fourth character is a blank, so trimming leaves at least four and substr cannot throw;
    // "226 \r\n" gives an empty text.
    return line.substr(4);
}

// The EMAIL setting as the profile holds it now: another program may have changed it.
std::string current_email() {
    char email[EMAIL_SIZE];
    GetProfileString(PROFILE_SECTION, "email", DEFAULT_EMAIL, email, sizeof email);
    return email;
}

// An FTP URL behind an HTTP-style proxy speaks HTTP, as the walk decided.
bool goes_to_ftp_server(Transfer& transfer) {
    return transfer.protocol == PROTOCOL_FTP;
}

StepResult log_in(Transfer& transfer) {
    const ParsedUrl& url = transfer.url;
    const std::string user = url.loginUser.empty() ? "anonymous" : url.loginUser;
    transfer.report->status("Sending username");
    const Stepped<int> sentUser = FtpConnectStep(transfer, "USER " + user + "\r\n");
    if (!sentUser.ok() || sentUser.value == LOGGED_IN) {
        return sentUser.result;
    }
    // Only 331 asks for a password; 332 asks for an account, which there is none of.
    if (sentUser.value != NEED_PASSWORD) {
        return StepResult::ConnectFailed("USER answered " + std::to_string(sentUser.value) +
                                         ": no login without an account");
    }
    const std::string password = url.loginPassword.empty() ? current_email() : url.loginPassword;
    if (password.empty() || !ControlConnected(transfer)) {
        return StepResult::goOn();
    }
    transfer.report->status("Sending password");
    const Stepped<int> sentPassword = FtpConnectStep(transfer, "PASS " + password + "\r\n");
    // FtpConnectStep has already failed codes from 400 up, so what falls through here is a 1xx or
    // 3xx, such as 332.
    if (!sentPassword.ok() || sentPassword.value / 100 == 2) {
        return sentPassword.result;
    }
    return StepResult::ConnectFailed();
}

}  // namespace

std::string ReplyReason(const FtpReply& reply) {
    return std::to_string(reply.code) + " " + reply.text;
}

void ResetFtpReplies(Transfer& transfer) {
    transfer.ftpReply = FtpReplyReading{};
}

FtpReply PollFtpReply(Transfer& transfer) {
    FtpReplyReading& reading = transfer.ftpReply;
    // A kept reply goes out before any byte is read, and only once: code 0 marks the slot empty.
    if (reading.pendingCode != 0) {
        FtpReply reply{reading.pendingCode, std::move(reading.pendingText)};
        reading.pendingCode = 0;
        reading.pendingText.clear();
        return reply;
    }
    char byte;
    for (;;) {
        const Stepped<int> count = ReadControlBytes(transfer, &byte, 1);
        if (!count.ok()) {
            return FtpReply{LOST_CONNECTION, ""};
        }
        // Nothing more has arrived; the partial line stays in reading.line for the next call.
        if (count.value == 0) {
            return FtpReply{0, ""};
        }
        // Bytes beyond the limit are still read but dropped, so the LF is found and the next line
        // starts clean.
        if (reading.line.size() < REPLY_LINE_SIZE) {
            reading.line += byte;
        }
        // LF alone ends a line too: a server that sends no CR would otherwise never be heard.
        if (byte == '\n') {
            std::string line;
            line.swap(reading.line);
            if (is_final_line(line)) {
                transfer.report->exchange(false, line);
                return FtpReply{code_of(line), text_after_code(line)};
            }
        }
    }
}

// There is one slot: keeping a second reply before the first is read replaces it.
void KeepFtpReply(Transfer& transfer, const FtpReply& reply) {
    transfer.ftpReply.pendingCode = reply.code;
    transfer.ftpReply.pendingText = reply.text;
}

FtpReply ReadFtpReply(Transfer& transfer) {
    const AnswerWait answer(transfer);
    for (;;) {
        PumpOneMessage(transfer);
        // Tested before the connection, so a cancel that also closed the sockets is still reported
        // as -1, not as a lost connection.
        if (transfer.cancelRequested) {
            return FtpReply{-1, ""};
        }
        // The run ended, the sockets were closed or the transfer stalled while a message was handled.
        if (!ControlConnected(transfer) || TransferEnded(transfer)) {
            return FtpReply{LOST_CONNECTION, ""};
        }
        FtpReply reply = PollFtpReply(transfer);
        if (reply.code != 0) {
            return reply;
        }
    }
}

FtpReply SendFtpCommand(Transfer& transfer, const std::string& line) {
    // Only the reported line is masked; the password itself goes out in `line` below.
    transfer.report->exchange(true, line.rfind("PASS ", 0) == 0 ? "PASS ****" : line);
    const AnswerWait answer(transfer);
    const StepResult sent = SendAll(transfer, line.data(), static_cast<int>(line.size()), 0);
    if (!sent.ok()) {
        return FtpReply{sent.connectionLost ? LOST_CONNECTION : -1, ""};
    }
    FtpReply reply;
    do {
        reply = ReadFtpReply(transfer);
    } while (reply.code == GREETING_CODE);
    return reply;
}

// Only for negative codes: whatever is not LOST_CONNECTION comes back as a cancel.
StepResult UnansweredReply(const FtpReply& reply) {
    return reply.code == LOST_CONNECTION ? StepResult::LostConnection() : StepResult::Cancelled();
}

Stepped<int> FtpConnectStep(Transfer& transfer, const std::string& line) {
    const FtpReply reply = SendFtpCommand(transfer, line);
    if (reply.code < 0) {
        return {reply.code, UnansweredReply(reply)};
    }
    if (reply.code >= FTP_FAILURE_CODE) {
        return {reply.code, StepResult::ConnectFailed(ReplyReason(reply))};
    }
    return {reply.code};
}

StepResult FtpLogin(Transfer& transfer) {
    if (!goes_to_ftp_server(transfer)) {
        return StepResult::goOn();
    }
    ResetFtpReplies(transfer);
    SetCursor(uiResources.waitCursor);
    StepResult result = SecureFtpControl(transfer);
    // TLS comes before USER so that the name and password travel encrypted once it is accepted.
    // The first failure skips the later steps but still reaches the cursor's reset.
    result = !result.ok() ? result : log_in(transfer);
    result = !result.ok() ? result : ProtectFtpData(transfer);
    SetCursor(uiResources.arrowCursor);
    return result;
}
