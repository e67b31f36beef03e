#include "ftp/ftp_security.h"

#include <string>

#include "entry/transfer.h"
#include "ftp/ftp_session.h"
#include "net/control_tls.h"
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

StepResult refused(Transfer& transfer, const FtpReply& reply) {
    transfer.report->status("Server refused TLS");
    return StepResult::ConnectFailed("AUTH TLS refused: " + ReplyReason(reply));
}

// Whether the control connection runs in TLS: ftps://, or AUTH TLS was accepted.
bool control_secured(const Transfer& transfer) {
    return transfer.url.secure || ControlTlsBegun(transfer);
}

}  // namespace

StepResult SecureFtpControl(Transfer& transfer) {
    if (!asks_for_tls(transfer)) {
        return StepResult::goOn();
    }
    transfer.report->status("Asking for TLS");
    const FtpReply reply = SendFtpCommand(transfer, "AUTH TLS\r\n");
    if (reply.code < 0) {
        return UnansweredReply(reply);
    }
    if (reply.code != TLS_ACCEPTED) {
        const bool plainAllowed = !transfer.url.explicitTls && server_has_no_tls(reply.code);
        return plainAllowed ? StepResult::goOn() : refused(transfer, reply);
    }
    return SecureControlConnection(transfer);
}

StepResult ProtectFtpData(Transfer& transfer) {
    transfer.protectedData = 0;
    if (!control_secured(transfer)) {
        return StepResult::goOn();
    }
    StepResult result = FtpConnectStep(transfer, "PBSZ 0\r\n").result;
    result = !result.ok() ? result : FtpConnectStep(transfer, "PROT P\r\n").result;
    transfer.protectedData = result.ok() ? 1 : 0;
    return result;
}
