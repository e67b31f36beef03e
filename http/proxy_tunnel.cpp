/*
 * Opens a CONNECT tunnel through an HTTP proxy on an already connected, non-blocking socket, then
 * starts TLS inside it when the URL is secure. OpenTunnel sends the request, collects the answer's
 * header and lets its status decide; the first step that is not ok ends the sequence and its
 * result goes back unchanged. While the socket has nothing to give or take, the loops pump
 * messages, so a cancel or an abandoned wait can end them.
 */
#include "http/proxy_tunnel.h"

#include "entry/transfer.h"
#include "http/http_header.h"
#include "net/connection.h"
#include "net/control_tls.h"
#include "net/socket_api.h"
#include "net/waits.h"
#include "windows/main_windows.h"

namespace {

// Proxies answer CONNECT with a short header; a longer one is no answer to it.
constexpr size_t LONGEST_ANSWER = 8192;

// Byte by byte, so that nothing after the header is taken from what comes next (TLS, or FTP).
StepResult read_answer(Transfer& transfer, SOCKET s, std::string& header) {
    const AnswerWait answer(transfer);
    while (header.size() < LONGEST_ANSWER && header.find("\r\n\r\n") == std::string::npos) {
        PumpOneMessage(transfer);
        if (transfer.cancelRequested) {
            return StepResult::Cancelled();
        }
        if (WaitAbandoned(transfer)) {
            return StepResult::LostConnection();
        }
        char byte;
        const int count = socketApi.recv(s, &byte, 1, 0);
        if (count == 1) {
            header += byte;
        } else if (count == 0 || socketApi.WSAGetLastError() != WSAEWOULDBLOCK) {
            // A count of 0 means the proxy closed the connection. WSAEWOULDBLOCK only means that
            // no byte has arrived yet, so the loop goes round again.
            return StepResult::LostConnection();
        }
    }
    // The text decides here, not the size: a header whose blank line ends exactly at byte 8192
    // still counts as complete.
    return header.find("\r\n\r\n") != std::string::npos ? StepResult::goOn() : StepResult::Failure();
}

StepResult send_request(Transfer& transfer, SOCKET s, const std::string& request) {
    size_t sent = 0;
    while (sent < request.size()) {
        const int count =
            socketApi.send(s, request.data() + sent, static_cast<int>(request.size() - sent), 0);
        if (count > 0) {
            // send may take only part of the request; the next pass starts at the first unsent
            // byte.
            sent += static_cast<size_t>(count);
            continue;
        }
        if (socketApi.WSAGetLastError() != WSAEWOULDBLOCK) {
            return StepResult::LostConnection();
        }
        PumpOneMessage(transfer);
        if (transfer.cancelRequested) {
            return StepResult::Cancelled();
        }
        if (WaitAbandoned(transfer)) {
            return StepResult::LostConnection();
        }
    }
    return StepResult::goOn();
}

StepResult refused(Transfer& transfer, const char* status) {
    transfer.report->status(status);
    return StepResult::ConnectFailed();
}

}  // namespace

std::string ComposeConnectRequest(const std::string& host, uint16_t port) {
    // The port is written even when it is the scheme's default: "example.org" and 443 give
    // "example.org:443".
    const std::string authority = UrlHostText(host) + ":" + std::to_string(port);
    return "CONNECT " + authority + " HTTP/1.0\r\nHost: " + authority + "\r\n\r\n";
}

bool TunnelOpened(const std::string& header) {
    // The status reads as any answer's does: "HTTP/1.1 2 OK" or "20" opens nothing.
    return header.compare(0, 5, "HTTP/") == 0 &&
           ParseHttpHeader(header).statusClass == HttpStatusClass::Success;
}

StepResult OpenTunnel(Transfer& transfer, SOCKET s, const std::string& host, uint16_t port) {
    transfer.report->status("Opening tunnel..");
    const StepResult sent = send_request(transfer, s, ComposeConnectRequest(host, port));
    if (!sent.ok()) {
        return sent;
    }
    std::string header;
    const StepResult read = read_answer(transfer, s, header);
    if (!read.ok()) {
        return read;
    }
    return TunnelOpened(header) ? StepResult::goOn() : refused(transfer, "Proxy refused the tunnel");
}

StepResult OpenProxyTunnel(Transfer& transfer) {
    const ParsedUrl& url = transfer.url;
    const StepResult opened = OpenTunnel(transfer, transfer.controlSocket, url.host, url.port);
    // TLS must wait for the open tunnel, or the proxy would receive the handshake in place of a
    // request.
    if (!opened.ok() || !url.secure) {
        return opened;
    }
    return SecureControlConnection(transfer);
}
