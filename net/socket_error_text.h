// Socket errors in the words a user reads in the status line and in a batch run's final lines.
#pragma once

#include <string>

// "connection refused" for WSAECONNREFUSED; "socket error N" for a code without words.
std::string SocketErrorText(int wsaError);
