/*
 * Keeps the table that maps socket handles to their records, along with the started flag and the
 * last error, in one instance built on first use. Calls go through socket_for_handle, which checks
 * the started flag and then the handle, and leave their error through fail for WSAGetLastError.
 */
#include "platform/winsock/socket_table.h"

#include "platform/kernel/handle_table.h"
#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/errors.h"

namespace {

struct WinsockState {
    bool started = false;
    int lastError = 0;  // the program has one thread, so one value serves it
    HandleTable<SocketRecord> sockets{1, INVALID_SOCKET - 1};
};

WinsockState& state() {
    static WinsockState instance;
    return instance;
}

}  // namespace

bool winsock_started() {
    if (!state().started) {
        fail(WSANOTINITIALISED);
    }
    return state().started;
}

SocketRecord* socket_for_handle(SOCKET s) {
    if (!winsock_started()) {
        return nullptr;
    }
    SocketRecord* record = state().sockets.find(s);
    if (record == nullptr) {
        fail(WSAENOTSOCK);
    }
    return record;
}

SOCKET add_socket(const SocketRecord& record) {
    uintptr_t handle = state().sockets.add(record);
    // The table's numbers begin at 1, so a 0 from add can only mean that no handle was given.
    return handle != 0 ? handle : INVALID_SOCKET;
}

void remove_socket(SOCKET s) {
    state().sockets.remove(s);
}

void close_every_socket() {
    for (auto& [handle, record] : open_sockets()) {
        record.tls.reset();  // its goodbye goes out on the descriptor, so before that closes
        bsd_close(record.fd);
    }
    // Cleared after the loop, because erasing entries inside it would invalidate the iteration.
    state().sockets.clear();
}

std::map<uintptr_t, SocketRecord>& open_sockets() {
    return state().sockets.entries();
}

void set_started(bool started) {
    state().started = started;
}

int fail(int wsaError) {
    state().lastError = wsaError;
    return SOCKET_ERROR;
}

int fail_with_errno(int negativeErrno) {
    // Takes the result as the bsd_ calls return it, so -ECONNREFUSED is looked up as ECONNREFUSED.
    return fail(wsa_error_from_errno(-negativeErrno));
}

int WSAGetLastError() {
    return state().lastError;
}

int winsock_open_sockets() {
    return static_cast<int>(open_sockets().size());
}
