/*
 * Runs the TLS handshake on the connected control socket as one step that waits while window
 * messages keep flowing. SecureControlConnection starts it and pumps messages until
 * controlHandshake leaves SHAKING_HANDS; OnControlHandshake makes that change when the outcome
 * arrives. The two share only the transfer's fields.
 */
#include "net/control_tls.h"

#include <string>

#include "net/connection.h"
#include "net/server_trust.h"
#include "net/socket_api.h"
#include "net/waits.h"
#include "windows/main_windows.h"

namespace {

constexpr int16_t SHAKING_HANDS = 1;
constexpr int16_t SECURED = 2;
constexpr int16_t FAILED = 3;

}  // namespace

StepResult SecureControlConnection(Transfer& transfer) {
    const SOCKET s = transfer.controlSocket;
    transfer.controlHandshake = SHAKING_HANDS;
    // A refusal left from an earlier handshake would otherwise be shown as this one's reason.
    transfer.trustRefusal.clear();
    socketApi.WSAAsyncSelect(s, mainWindow, UM_CTRL_EVENT, FD_CONNECT | FD_WRITE | FD_CLOSE);
    // WSAEWOULDBLOCK means the handshake is under way; another error sets FAILED, which skips the
    // loop and is reported below.
    if (socketApi.WSAStartTls(s, transfer.url.host.c_str()) != 0 &&
        socketApi.WSAGetLastError() != WSAEWOULDBLOCK) {
        transfer.controlHandshake = FAILED;
        transfer.controlHandshakeError = socketApi.WSAGetLastError();
    }
    const AnswerWait answer(transfer);
    while (transfer.controlHandshake == SHAKING_HANDS) {
        PumpOneMessage(transfer);
        // Tested before the state is looked at again, so a cancel wins even if the same message
        // ended the handshake.
        if (transfer.cancelRequested) {
            return StepResult::Cancelled();
        }
        if (WaitAbandoned(transfer)) {
            return StepResult::LostConnection();
        }
    }
    if (transfer.controlHandshake == FAILED) {
        const std::string text = transfer.trustRefusal.empty()
                                     ? ConnectFailureText(transfer, transfer.controlHandshakeError)
                                     : transfer.trustRefusal;
        transfer.report->status(text.c_str());
        return StepResult::ConnectFailed(text);
    }
    return StepResult::goOn();
}

bool ControlTlsBegun(const Transfer& transfer) {
    return transfer.controlHandshake == SECURED;
}

void OnControlHandshake(Transfer& transfer, int error) {
    // Once the certificate is accepted the state stays SHAKING_HANDS, and the wait goes on until
    // the call with error 0.
    if (error == WSAECERTIFICATE &&
        TrustServerCertificate(transfer, transfer.controlSocket, transfer.trustRefusal)) {
        return;  // the handshake is reported again, without error
    }
    transfer.controlHandshakeError = error;
    transfer.controlHandshake = error == 0 ? SECURED : FAILED;
}
