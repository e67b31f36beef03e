/*
 * Builds a connected pair within one thread: a temporary listener gets a port, the caller's
 * function connects to it, and the accepted socket is handed back. The listener lives only for
 * that call, while the returned socket is the caller's to close.
 */
#include "tests/support/loopback_connection.h"

SOCKET connect_on_loopback(const std::function<void(const sockaddr*, int)>& connect, int farReceiveBuffer) {
    SOCKET listener = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) {
        return INVALID_SOCKET;
    }
    // Set before the connection exists, so that the accepted socket has the small buffer from its
    // start.
    if (farReceiveBuffer > 0) {
        ws_setsockopt(listener, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&farReceiveBuffer),
                      sizeof farReceiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
    const sockaddr* target = reinterpret_cast<const sockaddr*>(&address);
    int length = sizeof address;
    SOCKET far = INVALID_SOCKET;
    // `target` points into `address`, so getsockname also fills in the port that `connect` is
    // given.
    if (ws_bind(listener, target, sizeof address) == 0 && ws_listen(listener, 1) == 0 &&
        ws_getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // This must start a connection, because the accept after it blocks until one arrives.
        connect(target, sizeof address);
        far = ws_accept(listener, nullptr, nullptr);
    }
    closesocket(listener);
    return far;
}

WORD local_port(SOCKET s) {
    sockaddr_in address{};
    int length = sizeof address;
    return ws_getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0 ? ws_ntohs(address.sin_port)
                                                                                  : 0;
}
