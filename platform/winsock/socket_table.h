// The sockets of the Winsock layer and the state that its calls share. Program thread only.
#pragma once

#include <map>

#include "platform/winsock/winsock.h"

struct SocketRecord {
    int fd = -1;
    bool nonBlocking = false;
    bool listening = false;
    bool connecting = false;  // connect called, its end not yet seen
    bool connected = false;
    bool peerClosed = false;  // the peer's FIN or a reset has arrived
    int lostError = 0;        // the WSA code of a reset, reported by later calls
    // The selection of WSAAsyncSelect; no window means no notifications.
    HWND window = nullptr;
    UINT message = 0;
    LONG events = 0;
    // Which selected events may be posted now; each is cleared when posted and set again by the call
    // that re-enables it.
    bool readEnabled = true;
    bool writeEnabled = false;
    bool acceptEnabled = true;
    bool closePosted = false;
};

// Both set WSANOTINITIALISED outside WSAStartup ... WSACleanup; socket_for_handle also sets
// WSAENOTSOCK for a handle that is not an open socket.
bool winsock_started();
SocketRecord* socket_for_handle(SOCKET s);

SOCKET add_socket(const SocketRecord& record);  // INVALID_SOCKET when the numbers are used up
void remove_socket(SOCKET s);
void close_every_socket();
std::map<uintptr_t, SocketRecord>& open_sockets();

void set_started(bool started);
int fail(int wsaError);  // sets the last error; returns SOCKET_ERROR
int fail_with_errno(int negativeErrno);
