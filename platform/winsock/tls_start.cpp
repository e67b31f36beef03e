// WSAStartTls, WSAStartTlsResuming, the trust in a certificate and WSAGetTlsFailure.
#include <algorithm>
#include <cstring>

#include "platform/winsock/extensions.h"
#include "platform/winsock/notifications.h"
#include "platform/winsock/secure_channel.h"

namespace {

// A blocking socket has no notifications to wait for: the handshake runs to its end here.
int shake_hands_now(SOCKET s, SocketRecord& record) {
    // The caller also comes here with a connect still marked as under way, so the flags are
    // settled before the handshake begins.
    record.connecting = false;
    record.connected = true;
    tls_begin_handshake(s, record);
    // The session stays in place, so the caller can read the certificate with WSAGetTlsPeer and go
    // on through WSATrustTlsPeer.
    if (record.tlsPhase == TlsPhase::awaiting_trust) {
        return fail(WSAECERTIFICATE);
    }
    return record.tlsPhase == TlsPhase::established ? 0 : fail(record.lostError);
}

}  // namespace

int WSAStartTls(SOCKET s, const char* hostName) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (hostName == nullptr) {
        return fail(WSAEFAULT);
    }
    // TLS starts at most once on a socket: every phase but none is refused, a failed one included.
    if (record->tlsPhase != TlsPhase::none || record->listening) {
        return fail(WSAEINVAL);
    }
    record->tlsHost = hostName;
    if (!record->nonBlocking && (record->connected || record->connecting)) {
        return shake_hands_now(s, *record);
    }
    if (record->connected) {
        tls_begin_handshake(s, *record);
    } else {
        // With no connection yet, on a blocking socket too, only the host name and this phase are
        // recorded, and the call reports WSAEWOULDBLOCK.
        record->tlsPhase = TlsPhase::awaiting_connect;
    }
    // Whatever has not failed reads as WSAEWOULDBLOCK, even if the handshake has already moved on
    // to another phase.
    return record->tlsPhase == TlsPhase::failed ? fail(record->lostError) : fail(WSAEWOULDBLOCK);
}

int WSAStartTlsResuming(SOCKET s, const char* hostName, SOCKET sessionOf) {
    SocketRecord* source = socket_for_handle(sessionOf);
    if (source == nullptr) {
        return SOCKET_ERROR;
    }
    if (source->tlsPhase != TlsPhase::established || source->tls == nullptr) {
        return fail(WSAEINVAL);
    }
    // Shared ownership keeps the offered session alive whatever becomes of the source socket.
    std::shared_ptr<TlsSession> offered = source->tls;
    const std::string trusted = source->trustedFingerprint;
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    // The same test as in WSAStartTls: a socket it will refuse with WSAEINVAL keeps its own
    // fingerprint and resume session.
    if (record->tlsPhase == TlsPhase::none && !record->listening) {
        record->tlsResumeFrom = std::move(offered);
        record->trustedFingerprint = trusted;
    }
    return WSAStartTls(s, hostName);
}

namespace {

// Cuts text that does not fit and always ends it with a null: a field of 4 takes "abc" from
// "abcdef". The size must be at least 1, or size - 1 wraps around.
void copy_text(char* field, size_t size, const std::string& text) {
    const size_t written = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), written);
    field[written] = '\0';
}

}  // namespace

int WSAGetTlsPeer(SOCKET s, TLSPEERINFO* info) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (info == nullptr) {
        return fail(WSAEFAULT);
    }
    if (record->tlsPhase != TlsPhase::awaiting_trust) {
        return fail(WSAEINVAL);
    }
    copy_text(info->fingerprint, sizeof info->fingerprint, tls_peer_fingerprint(*record->tls));
    copy_text(info->subject, sizeof info->subject, tls_peer_subject(*record->tls));
    copy_text(info->reason, sizeof info->reason, tls_untrusted_issuer(*record->tls));
    return 0;
}

int WSATrustTlsPeer(SOCKET s) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (record->tlsPhase != TlsPhase::awaiting_trust) {
        return fail(WSAEINVAL);
    }
    // Kept on the record, from where WSAStartTlsResuming copies it to a later socket.
    record->trustedFingerprint = tls_peer_fingerprint(*record->tls);
    // Set before finish_socket_connect, which thus finds the phase established.
    record->tlsPhase = TlsPhase::established;
    finish_socket_connect(s, *record, 0);
    return 0;
}

// Returns the length written without the null; in phases other than failed and awaiting_trust that
// is 0, with empty text.
int WSAGetTlsFailure(SOCKET s, char* text, int length) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (text == nullptr || length <= 0) {
        return fail(WSAEFAULT);
    }
    std::string failure;
    if (record->tlsPhase == TlsPhase::failed) {
        failure = record->tls != nullptr ? tls_failure(*record->tls) : "Secure connection failed";
    } else if (record->tlsPhase == TlsPhase::awaiting_trust) {
        failure = "Certificate not trusted: " + tls_untrusted_issuer(*record->tls);
    }
    // The check above keeps length - 1 from going negative. A length of 8 cuts "Secure connection
    // failed" to "Secure " and returns 7.
    const size_t written = std::min(failure.size(), static_cast<size_t>(length - 1));
    std::memcpy(text, failure.data(), written);
    text[written] = '\0';
    return static_cast<int>(written);
}
