// The connect of WSAConnectAddresses: one address after the other until one accepts.
#pragma once

#include "platform/winsock/socket_table.h"

// Starts the connect to the next untried address, moving past those that fail at once; true while
// one is under way or made. `firstTry` keeps the socket's own descriptor when the family fits, so
// that a bind made before still holds; every later try gets a fresh descriptor.
bool connect_next_address(SocketRecord& s, bool firstTry);
