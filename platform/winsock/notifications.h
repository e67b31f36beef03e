// The notifications of WSAAsyncSelect: the sockets with a selection join the core's one poll(), and
// what it finds is posted to their windows.
#pragma once

#include "platform/winsock/socket_table.h"

void start_socket_notifications();
void stop_socket_notifications();

// Posts `event` to the socket's window when it is selected.
void post_socket_event(SOCKET handle, const SocketRecord& s, LONG event, int error);
// The end of a connect, successful or not (WSA code), once any TLS handshake is over too.
void finish_socket_connect(SOCKET handle, SocketRecord& s, int error);
