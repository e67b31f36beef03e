// A TCP connection on 127.0.0.1 whose far end the test holds, made through the platform's sockets.
#pragma once

#include <functional>

#include "platform/winsock/winsock.h"

// Listens on a port the system picks, lets `connect` start the near end's connection to the address
// it is given, and returns the accepted far end (blocking), or INVALID_SOCKET. With
// `farReceiveBuffer` set, the far end's receive buffer is that small, so a few kilobytes fill it.
SOCKET connect_on_loopback(const std::function<void(const sockaddr*, int)>& connect,
                           int farReceiveBuffer = 0);

// The port a socket is bound to.
WORD local_port(SOCKET s);
