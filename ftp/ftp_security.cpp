#include "ftp/ftp_security.h"

#include <string>

#include "entry/entry_outcome.h"
#include "entry/transfer.h"
#include "ftp/ftp_session.h"
#include "net/control_tls.h"
#include "net/waits.h"
#include "settings/settings.h"

namespace {

constexpr int TLS_ACCEPTED = 234;

bool asks_for_tls(const Transfer& transfer) {
    const ParsedUrl& url = transfer.url;
    return !url.secure && (url.explicitTls || settings.FtpTlsWhenOffered != 0);
}

// A 5xx answer says the server has no TLS (500, 502, 504 for an unknown command, 530 for one that
// wants a login first, 534 by policy); a 4xx one is a failure for now, which is no reason to go on
// in the clear.
bool server_has_no_tls(int code) {
    return code >= 500;
}

int refused(Transfer& transfer, const FtpReply& reply) {
    transfer.report->status("Server refused TLS");
    NoteOutcome(transfer, EntryOutcome{Outcome::connectFailed, STATUS_CONNECT_FAILED, false,
                                       "AUTH TLS refused: " + ReplyReason(reply)});
    return -1;
}

int protect_step(Transfer& transfer, const char* line) {
    const FtpReply reply = SendFtpCommand(transfer, line);
    if (reply.code < 0) {
        return reply.code == LOST_CONNECTION ? LOST_CONNECTION : -1;
    }
    if (reply.code >= FTP_FAILURE_CODE) {
        NoteReason(transfer, ReplyReason(reply));
        return -1;
    }
    return 0;
}

// Whether the control connection runs in TLS: ftps://, or AUTH TLS was accepted.
bool control_secured(const Transfer& transfer) {
    return transfer.url.secure || ControlTlsBegun(transfer);
}

}  // namespace

int SecureFtpControl(Transfer& transfer) {
    if (!asks_for_tls(transfer)) {
        return 0;
    }
    transfer.report->status("Asking for TLS");
    const FtpReply reply = SendFtpCommand(transfer, "AUTH TLS\r\n");
    if (reply.code < 0) {
        return reply.code == LOST_CONNECTION ? LOST_CONNECTION : -1;
    }
    if (reply.code != TLS_ACCEPTED) {
        const bool plainAllowed = !transfer.url.explicitTls && server_has_no_tls(reply.code);
        return plainAllowed ? 0 : refused(transfer, reply);
    }
    return NoteStepResult(transfer, SecureControlConnection(transfer));
}

int ProtectFtpData(Transfer& transfer) {
    transfer.protectedData = 0;
    if (!control_secured(transfer)) {
        return 0;
    }
    const int sized = protect_step(transfer, "PBSZ 0\r\n");
    const int result = sized < 0 ? sized : protect_step(transfer, "PROT P\r\n");
    transfer.protectedData = result == 0 ? 1 : 0;
    return result;
}
