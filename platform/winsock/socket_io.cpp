// Sending and receiving, and the events these calls re-enable.
#include <cerrno>

#include "platform/kernel/kernel.h"
#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/secure_channel.h"

namespace {

DWORD lastActivity = 0;

// 0, or the WSA code that a transfer call with these arguments fails with.
int transfer_argument_error(const SocketRecord& record, const char* buffer, int length, int flags) {
    if (flags != 0) {
        return WSAEOPNOTSUPP;
    }
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return WSAEFAULT;
    }
    return record.listening ? WSAENOTCONN : 0;
}

}  // namespace

void note_socket_activity() {
    lastActivity = GetTickCount();
}

namespace {

// A count of bytes moved through the TLS layer passes through; it counts as activity.
int noted(int moved) {
    if (moved > 0) {
        note_socket_activity();
    }
    return moved;
}

}  // namespace

DWORD socket_activity_tick() {
    return lastActivity;
}

int ws_recv(SOCKET s, char* buffer, int length, int flags) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    const int error = transfer_argument_error(*record, buffer, length, flags);
    if (error != 0) {
        return fail(error);
    }
    // A wait that polls for the reply to come (no FD_READ selected) watches this socket from now
    // on, whether its bytes come in the clear or in TLS records.
    record->inputAwaited = true;
    if (record->tlsPhase != TlsPhase::none) {
        return noted(tls_recv(s, *record, buffer, length));
    }
    record->readEnabled = true;
    const long received = bsd_recv(record->fd, buffer, static_cast<size_t>(length));
    // After a reset the descriptor reads as a clean end once its error has been taken.
    if (received <= 0 && length > 0 && record->lostError != 0) {
        return fail(record->lostError);
    }
    if (received > 0) {
        note_socket_activity();
    }
    return received < 0 ? fail_with_errno(static_cast<int>(received)) : static_cast<int>(received);
}

int ws_send(SOCKET s, const char* buffer, int length, int flags) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    const int error = transfer_argument_error(*record, buffer, length, flags);
    if (error != 0) {
        return fail(error);
    }
    if (record->tlsPhase != TlsPhase::none) {
        return noted(tls_send(s, *record, buffer, length));
    }
    if (record->lostError != 0) {
        return fail(record->lostError);
    }
    const long sent = bsd_send(record->fd, buffer, static_cast<size_t>(length));
    if (sent >= 0) {
        if (sent > 0) {
            note_socket_activity();
        }
        return static_cast<int>(sent);
    }
    if (sent == -EAGAIN) {
        record->writeEnabled = true;
    }
    return fail_with_errno(static_cast<int>(sent));
}
