// Creating, naming, connecting and closing sockets.
#include <cerrno>

#include "platform/winsock/addresses.h"
#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/socket_table.h"

namespace {

// Sets the last error as fail does, but returns INVALID_SOCKET, for the calls whose result is a
// SOCKET and not an int.
SOCKET invalid_because(int wsaError) {
    fail(wsaError);
    return INVALID_SOCKET;
}

// Takes over `fd`: it ends up either in the table under the returned handle or closed here, so
// callers have nothing to release when INVALID_SOCKET comes back.
SOCKET adopt_descriptor(int fd, SocketRecord record) {
    record.fd = fd;
    const SOCKET handle = add_socket(record);
    if (handle == INVALID_SOCKET) {
        bsd_close(fd);
        return invalid_because(WSAEMFILE);
    }
    return handle;
}

// Turns the bsd_ convention, a negative errno on failure, into the interface's: -EINPROGRESS, for
// instance, sets the matching WSA code and gives SOCKET_ERROR, while zero and above give 0.
int result_of(int done) {
    return done < 0 ? fail_with_errno(done) : 0;
}

}  // namespace

// The arguments are checked before a descriptor exists, so a refusal leaves nothing to close.
// winsock_started sets its own error, which is why the first return sets none.
SOCKET ws_socket(int family, int type, int protocol) {
    if (!winsock_started()) {
        return INVALID_SOCKET;
    }
    if (family != AF_INET) {
        return invalid_because(WSAEAFNOSUPPORT);
    }
    if (type != SOCK_STREAM) {
        return invalid_because(WSAESOCKTNOSUPPORT);
    }
    if (protocol != 0 && protocol != IPPROTO_TCP) {
        return invalid_because(WSAEPROTONOSUPPORT);
    }
    const int fd = bsd_tcp_socket();
    if (fd < 0) {
        fail_with_errno(fd);
        return INVALID_SOCKET;
    }
    return adopt_descriptor(fd, SocketRecord{});
}

int ws_bind(SOCKET s, const sockaddr* address, int length) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    Ipv4Endpoint local;
    const int error = endpoint_from_address(address, length, &local);
    // Two kinds of error meet here: the address check gives a WSA code, which goes to fail as it
    // is, while bsd_bind gives a negative errno that has to be translated.
    return error != 0 ? fail(error) : result_of(bsd_bind(record->fd, local));
}

int ws_listen(SOCKET s, int backlog) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    const int done = bsd_listen(record->fd, backlog);
    if (done == 0) {
        // From here on the socket is polled for FD_ACCEPT only, and send and recv refuse it with
        // WSAENOTCONN. A failed listen leaves the record as it was.
        record->listening = true;
        record->acceptEnabled = true;
    }
    return result_of(done);
}

SOCKET ws_accept(SOCKET s, sockaddr* address, int* length) {
    SocketRecord* listener = socket_for_handle(s);
    if (listener == nullptr) {
        return INVALID_SOCKET;
    }
    // Checked before accepting: a connection already taken off the queue would be lost if its
    // address then had nowhere to go.
    if (address != nullptr && (length == nullptr || *length < static_cast<int>(sizeof(sockaddr_in)))) {
        return invalid_because(WSAEFAULT);
    }
    if (!listener->listening) {
        return invalid_because(WSAEINVAL);
    }
    // Set even if the accept below fails. FD_ACCEPT is posted once and then held back until this
    // call, so with two connections queued, accepting the first lets the next poll announce the
    // second.
    listener->acceptEnabled = true;
    listener->inputAwaited = true;
    Ipv4Endpoint peer{};
    const int fd = bsd_accept(listener->fd, listener->nonBlocking, &peer);
    if (fd < 0) {
        fail_with_errno(fd);
        return INVALID_SOCKET;
    }
    // A new record, not a copy of the listener's: only the family, the blocking mode and the
    // selection carry over. The new socket thus notifies the same window with the same message,
    // and since writeEnabled is set, FD_WRITE comes at the next poll if selected.
    SocketRecord accepted;
    accepted.ipv6 = listener->ipv6;
    accepted.nonBlocking = listener->nonBlocking;
    accepted.connected = true;
    accepted.window = listener->window;
    accepted.message = listener->message;
    accepted.events = listener->events;
    accepted.writeEnabled = true;
    const bool ipv6 = accepted.ipv6;
    const SOCKET handle = adopt_descriptor(fd, accepted);
    note_socket_activity();
    if (handle != INVALID_SOCKET && address != nullptr) {
        address_from_endpoint(peer, address, length);
        address->sa_family = static_cast<WORD>(ipv6 ? AF_INET6 : AF_INET);
    }
    return handle;
}

int ws_connect(SOCKET s, const sockaddr* address, int length) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    Ipv4Endpoint remote;
    const int error = endpoint_from_address(address, length, &remote);
    if (error != 0) {
        return fail(error);
    }
    const int done = bsd_connect(record->fd, remote);
    // A connection made at once is settled by the next poll like one in progress, so that FD_CONNECT
    // and FD_WRITE follow for either.
    if (done == 0 || done == -EINPROGRESS) {
        // While this is set, a socket with a selection is polled for POLLOUT alone. finish_connect
        // clears it, then reports FD_CONNECT or, when TLS was asked for beforehand, starts the
        // handshake first.
        record->connecting = true;
    }
    return result_of(done);
}

int ws_getsockname(SOCKET s, sockaddr* address, int* length) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (record->ipv6) {
        return fail(WSAEAFNOSUPPORT);  // the interface's address has no room for it
    }
    Ipv4Endpoint local{};
    const int done = bsd_local_endpoint(record->fd, &local);
    if (done < 0) {
        return fail_with_errno(done);
    }
    const int error = address_from_endpoint(local, address, length);
    return error != 0 ? fail(error) : 0;
}

// `argument` is input for FIONBIO (nonzero means non-blocking) and output for SIO_UNSENT_BYTES,
// which stores 0 when the count cannot be had.
int ioctlsocket(SOCKET s, LONG command, DWORD* argument) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (command != FIONBIO && command != SIO_UNSENT_BYTES) {
        return fail(WSAEINVAL);
    }
    if (argument == nullptr) {
        return fail(WSAEFAULT);
    }
    if (command == SIO_UNSENT_BYTES) {
        const int unsent = bsd_bytes_unsent(record->fd);
        *argument = static_cast<DWORD>(unsent > 0 ? unsent : 0);
        return unsent < 0 ? fail_with_errno(unsent) : 0;
    }
    const bool nonBlocking = *argument != 0;
    if (!nonBlocking && record->events != 0) {
        return fail(WSAEINVAL);  // notifications need a socket that never blocks
    }
    // Asking for the mode already in force succeeds without touching the descriptor, and the
    // record changes only once the descriptor has.
    const int done = nonBlocking == record->nonBlocking ? 0 : bsd_set_nonblocking(record->fd, nonBlocking);
    if (done == 0) {
        record->nonBlocking = nonBlocking;
    }
    return result_of(done);
}

int ws_shutdown(SOCKET s, int how) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (how != SD_SEND) {
        return fail(WSAEINVAL);
    }
    // The TLS closing alert has to leave before the sending side shuts. While it cannot be written
    // the call fails with nothing shut down, and the caller must call again. Any other outcome
    // goes on to the shutdown.
    if (record->tlsPhase == TlsPhase::established && tls_say_goodbye(*record->tls) == TlsStep::want_write) {
        return fail(WSAEWOULDBLOCK);
    }
    return result_of(bsd_shutdown_send(record->fd));
}

int closesocket(SOCKET s) {
    SocketRecord* record = socket_for_handle(s);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    // The descriptor is released even when close reports an error, so the handle goes either way.
    record->tls.reset();  // its goodbye goes out on the descriptor, so before that closes
    bsd_close(record->fd);
    // Comes last because `record` points into the table and must not be used afterwards.
    remove_socket(s);
    return 0;
}
