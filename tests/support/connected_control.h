// A control connection as the connected step leaves it, whose far end the test plays.
#pragma once

#include <cstdint>

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/winsock/winsock.h"

struct ControlOptions {
    uint16_t blockSize = 256;   // of the receive block the control connection is read through
    bool smallBuffers = false;  // as ConnectOverLoopback's
    bool overIpv6 = false;      // on ::1 in place of 127.0.0.1
};

// Our end connected on 127.0.0.1 through socketApi, non-blocking, and the peer's end, blocking. With
// `smallBuffers` our send buffer and the peer's receive buffer are as small as the system allows,
// so that a few kilobytes fill them. A failed step fails the test.
void ConnectOverLoopback(SOCKET& ours, SOCKET& peer, bool smallBuffers = false);

class ConnectedControl {
  public:
    // Our end connected through socketApi, selected for FD_WRITE and FD_CLOSE as UM_CTRL_EVENT to
    // `window`, and the transfer's control socket, marked connected and writable; a new receive
    // block; the peer's end non-blocking. An earlier connection of this object is closed first.
    // A failed step fails the test.
    void open(Transfer& transfer, HWND window, ControlOptions options = {});
    // Frees the receive block of the run's transfer; the sockets close with the socket library.
    void release();

    SOCKET ours = 0;
    SOCKET peer = 0;
};
