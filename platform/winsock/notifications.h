// The notifications of WSAAsyncSelect: the sockets with a selection join the core's one poll(), and
// what it finds is posted to their windows.
#pragma once

void start_socket_notifications();
void stop_socket_notifications();
