#include "ftp/ftp_session.h"

#include "entry/entry_outcome.h"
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
    return line.size() >= 4 && is_digit(line[0]) && is_digit(line[1]) && is_digit(line[2]) && line[3] == ' ';
}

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
    return line.substr(4);
}

// The EMAIL setting as the profile holds it now: another program may have changed it.
std::string current_email() {
    char email[EMAIL_SIZE];
    GetProfileString(PROFILE_SECTION, "email", DEFAULT_EMAIL, email, sizeof email);
    return email;
}

// The reply's code; -16 unchanged, a refusal or a cancel as -1.
int login_step(Transfer& transfer, const std::string& line, const char* status) {
    transfer.report->status(status);
    const FtpReply reply = SendFtpCommand(transfer, line);
    if (reply.code < 0) {
        return reply.code == LOST_CONNECTION ? LOST_CONNECTION : -1;
    }
    if (reply.code >= FTP_FAILURE_CODE) {
        NoteReason(transfer, ReplyReason(reply));
        return -1;
    }
    return reply.code;
}

// An FTP URL behind an HTTP-style proxy speaks HTTP, as the walk decided.
bool goes_to_ftp_server(Transfer& transfer) {
    return transfer.protocol == PROTOCOL_FTP;
}

int log_in(Transfer& transfer) {
    const ParsedUrl& url = transfer.url;
    const std::string user = url.loginUser.empty() ? "anonymous" : url.loginUser;
    const int sentUser = login_step(transfer, "USER " + user + "\r\n", "Sending username");
    if (sentUser < 0 || sentUser == LOGGED_IN) {
        return sentUser < 0 ? sentUser : 0;
    }
    // Only 331 asks for a password; 332 asks for an account, which there is none of.
    if (sentUser != NEED_PASSWORD) {
        NoteReason(transfer, "USER answered " + std::to_string(sentUser) + ": no login without an account");
        return -1;
    }
    const std::string password = url.loginPassword.empty() ? current_email() : url.loginPassword;
    if (password.empty() || !ControlConnected(transfer)) {
        return 0;
    }
    const int sentPassword = login_step(transfer, "PASS " + password + "\r\n", "Sending password");
    if (sentPassword < 0) {
        return sentPassword;
    }
    return sentPassword / 100 == 2 ? 0 : -1;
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
        if (count.value == 0) {
            return FtpReply{0, ""};
        }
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

void KeepFtpReply(Transfer& transfer, const FtpReply& reply) {
    transfer.ftpReply.pendingCode = reply.code;
    transfer.ftpReply.pendingText = reply.text;
}

FtpReply ReadFtpReply(Transfer& transfer) {
    const AnswerWait answer(transfer);
    for (;;) {
        PumpOneMessage(transfer);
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

int FtpLogin(Transfer& transfer) {
    if (!goes_to_ftp_server(transfer)) {
        return 0;
    }
    ResetFtpReplies(transfer);
    SetCursor(uiResources.waitCursor);
    int result = SecureFtpControl(transfer);
    result = result < 0 ? result : log_in(transfer);
    result = result < 0 ? result : ProtectFtpData(transfer);
    SetCursor(uiResources.arrowCursor);
    return result;
}
