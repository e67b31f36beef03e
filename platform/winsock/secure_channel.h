// TLS on the socket layer's records: the handshake, the notifications while it runs and after, and
// send and recv through the session.
#pragma once

#include <poll.h>

#include "platform/winsock/socket_table.h"

short tls_poll_events(const SocketRecord& s);
void tls_on_ready(SOCKET handle, SocketRecord& s, short revents);
// On a connected socket: sets the session up and takes the first step; FD_CONNECT comes at the end.
void tls_begin_handshake(SOCKET handle, SocketRecord& s);
int tls_recv(SOCKET handle, SocketRecord& s, char* buffer, int length);
int tls_send(SOCKET handle, SocketRecord& s, const char* buffer, int length);
