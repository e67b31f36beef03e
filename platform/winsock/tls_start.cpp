// WSAStartTls, WSAStartTlsResuming and WSAGetTlsFailure.
#include <cstring>

#include "platform/winsock/extensions.h"
#include "platform/winsock/secure_channel.h"

namespace {

// A blocking socket has no notifications to wait for: the handshake runs to its end here.
int shake_hands_now(SOCKET s, SocketRecord& record) {
    record.connecting = false;
    record.connected = true;
    tls_begin_handshake(s, record);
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
        record->tlsPhase = TlsPhase::awaiting_connect;
    }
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
    std::shared_ptr<TlsSession> offered = source->tls;
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (record->tlsPhase == TlsPhase::none && !record->listening) {
        record->tlsResumeFrom = std::move(offered);
    }
    return WSAStartTls(s, hostName);
}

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
    }
    const size_t written = std::min(failure.size(), static_cast<size_t>(length - 1));
    std::memcpy(text, failure.data(), written);
    text[written] = '\0';
    return static_cast<int>(written);
}
