#include "platform/winsock/secure_channel.h"

#include "platform/winsock/extensions.h"
#include "platform/winsock/notifications.h"

namespace {

bool selected(const SocketRecord& s, LONG event) {
    return (s.events & event) != 0;
}

void handshake_failed(SOCKET handle, SocketRecord& s) {
    const bool certificate = s.tls != nullptr && tls_certificate_refused(*s.tls);
    const int error = certificate ? WSAECERTIFICATE : WSAESECURECONNECTION;
    s.tlsPhase = TlsPhase::failed;
    s.lostError = error;
    finish_socket_connect(handle, s, error);
}

// One step of the handshake; the connect is reported once it is over, either way.
void continue_handshake(SOCKET handle, SocketRecord& s) {
    const TlsStep step = tls_handshake(*s.tls);
    if (step == TlsStep::want_read || step == TlsStep::want_write) {
        s.tlsWaitsFor = step;
        return;
    }
    if (step != TlsStep::done) {
        handshake_failed(handle, s);
        return;
    }
    s.tlsWaitsFor = TlsStep::done;
    // A data connection beside a control connection whose certificate the application trusted
    // trusts it too; any other certificate the store objected to waits for the application.
    const bool trusted =
        tls_untrusted_issuer(*s.tls).empty() ||
        (!s.trustedFingerprint.empty() && s.trustedFingerprint == tls_peer_fingerprint(*s.tls));
    s.tlsPhase = trusted ? TlsPhase::established : TlsPhase::awaiting_trust;
    finish_socket_connect(handle, s, trusted ? 0 : WSAECERTIFICATE);
}

// The WSA code that later calls and FD_CLOSE report for a stream that ended with `step`.
void note_lost(SocketRecord& s, TlsStep step) {
    if (s.lostError == 0 && step != TlsStep::closed) {
        s.lostError = step == TlsStep::cut ? WSAETLSCUT : WSAECONNRESET;
    }
}

// What the stream holds now, for FD_READ and FD_CLOSE: the session reads records off the
// descriptor (a session ticket is no data) without handing any data out.
void look_for_data(SOCKET handle, SocketRecord& s) {
    const TlsStep step = tls_poll_data(*s.tls);
    s.tlsDataWaiting = step == TlsStep::done;
    if (step == TlsStep::closed || step == TlsStep::cut || step == TlsStep::failed) {
        s.peerClosed = true;
        note_lost(s, step);
    }
    if (s.tlsDataWaiting && selected(s, FD_READ) && s.readEnabled) {
        post_socket_event(handle, s, FD_READ, 0);
        s.readEnabled = false;
    }
    if (!s.tlsDataWaiting && s.peerClosed && selected(s, FD_CLOSE) && !s.closePosted) {
        post_socket_event(handle, s, FD_CLOSE, s.lostError);
        s.closePosted = true;
    }
}

int would_block() {
    return fail(WSAEWOULDBLOCK);
}

// Sockets without a selection are never polled, so their calls drive the handshake themselves.
bool handshake_over(SOCKET handle, SocketRecord& s) {
    if (s.tlsPhase == TlsPhase::handshaking) {
        continue_handshake(handle, s);
    }
    return s.tlsPhase == TlsPhase::established;
}

int broken(SocketRecord& s) {
    s.lostError = s.lostError != 0 ? s.lostError : WSAECONNRESET;
    return fail(s.lostError);
}

}  // namespace

short tls_poll_events(const SocketRecord& s) {
    if (s.window == nullptr) {
        return 0;
    }
    if (s.tlsPhase == TlsPhase::handshaking) {
        return s.tlsWaitsFor == TlsStep::want_write ? POLLOUT : POLLIN;
    }
    const bool readDue = selected(s, FD_READ) && s.readEnabled;
    const bool closeDue = selected(s, FD_CLOSE) && !s.closePosted;
    short events = 0;
    if (s.peerClosed) {
        // The descriptor reads at once from now on: polled only while a notification is due.
        events |= readDue || (closeDue && !s.tlsDataWaiting) ? POLLIN : 0;
    } else {
        events |= readDue ? POLLIN : 0;
        events |= closeDue ? POLLRDHUP : 0;
    }
    events |= selected(s, FD_WRITE) && s.writeEnabled ? POLLOUT : 0;
    return events;
}

void tls_on_ready(SOCKET handle, SocketRecord& s, short revents) {
    if (s.tlsPhase == TlsPhase::handshaking) {
        continue_handshake(handle, s);
        return;
    }
    if (revents & (POLLHUP | POLLERR | POLLRDHUP)) {
        s.peerClosed = true;
    }
    if ((revents & (POLLOUT | POLLERR | POLLHUP)) && selected(s, FD_WRITE) && s.writeEnabled) {
        post_socket_event(handle, s, FD_WRITE, s.lostError);
        s.writeEnabled = false;
    }
    if (revents & (POLLIN | POLLHUP | POLLERR | POLLRDHUP)) {
        look_for_data(handle, s);
    }
}

void tls_begin_handshake(SOCKET handle, SocketRecord& s) {
    s.tls = tls_open(s.fd, s.tlsHost, s.tlsResumeFrom.get());
    s.tlsResumeFrom.reset();
    s.tlsPhase = TlsPhase::handshaking;
    s.writeEnabled = false;
    if (s.tls == nullptr) {
        handshake_failed(handle, s);
        return;
    }
    continue_handshake(handle, s);
}

int tls_recv(SOCKET handle, SocketRecord& s, char* buffer, int length) {
    s.readEnabled = true;
    if (s.tlsPhase == TlsPhase::failed || s.tlsPhase == TlsPhase::awaiting_trust) {
        return fail(s.tlsPhase == TlsPhase::failed ? s.lostError : WSAECERTIFICATE);
    }
    if (!handshake_over(handle, s)) {
        return would_block();
    }
    if (length == 0) {
        return 0;
    }
    size_t count = 0;
    const TlsStep step = tls_read(*s.tls, buffer, static_cast<size_t>(length), &count);
    // Bytes left behind in the session make no descriptor readable: their FD_READ is posted here.
    // After a read that wanted more, what the session holds is the start of a record, and the
    // descriptor tells when the rest comes.
    s.tlsDataWaiting = step == TlsStep::done && tls_holds_data(*s.tls);
    if (s.tlsDataWaiting && selected(s, FD_READ)) {
        post_socket_event(handle, s, FD_READ, 0);
        s.readEnabled = false;
    }
    switch (step) {
        case TlsStep::done:
            return static_cast<int>(count);
        case TlsStep::closed:
            s.peerClosed = true;
            return 0;
        case TlsStep::cut:
        case TlsStep::failed:
            s.peerClosed = true;
            note_lost(s, step);
            return broken(s);
        default:
            return would_block();
    }
}

int tls_send(SOCKET handle, SocketRecord& s, const char* buffer, int length) {
    if (s.tlsPhase == TlsPhase::awaiting_trust) {
        return fail(WSAECERTIFICATE);
    }
    if (s.tlsPhase == TlsPhase::failed || s.lostError != 0) {
        return fail(s.lostError);
    }
    if (!handshake_over(handle, s)) {
        s.writeEnabled = false;  // FD_WRITE follows the handshake's FD_CONNECT
        return would_block();
    }
    size_t count = 0;
    const TlsStep step = tls_write(*s.tls, buffer, static_cast<size_t>(length), &count);
    if (step == TlsStep::done) {
        return static_cast<int>(count);
    }
    if (step == TlsStep::want_read || step == TlsStep::want_write) {
        s.writeEnabled = true;
        return would_block();
    }
    return broken(s);
}
