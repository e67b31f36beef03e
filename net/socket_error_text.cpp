/*
 * Turns a socket error code into a short phrase through a fixed table, and falls back to the
 * number itself for a code the table lacks.
 */
#include "net/socket_error_text.h"

#include <map>

#include "platform/winsock/extensions.h"

std::string SocketErrorText(int wsaError) {
    // Built on the first call and kept for later ones; the phrases are string literals, so the
    // stored pointers stay valid.
    static const std::map<int, const char*> WORDS{
        {WSAECONNREFUSED, "connection refused"},
        {WSAETIMEDOUT, "connection timed out"},
        {WSAECONNRESET, "connection reset by the server"},
        {WSAECONNABORTED, "connection aborted"},
        {WSAETLSCUT, "connection closed without TLS close_notify"},
        {WSAENETRESET, "connection dropped by the network"},
        {WSAENETUNREACH, "network unreachable"},
        {WSAENETDOWN, "network is down"},
        {WSAEHOSTUNREACH, "host unreachable"},
        {WSAEHOSTDOWN, "host is down"},
        {WSAEADDRNOTAVAIL, "address not available"},
        {WSAEADDRINUSE, "address in use"},
        {WSAEACCES, "permission denied"},
        {WSAEMFILE, "too many open sockets"},
        {WSAENOBUFS, "out of buffer space"},
        {WSAHOST_NOT_FOUND, "host not found"},
        {WSATRY_AGAIN, "host not found for now (try again later)"},
        {WSANO_RECOVERY, "host lookup failed"},
        {WSANO_DATA, "no address for the host"},
        {WSAECERTIFICATE, "certificate not trusted"},
        {WSAESECURECONNECTION, "secure connection failed"},
    };
    // Looking up with find adds nothing for an unknown code. Both results become a std::string of
    // the caller's own: a code 1, not in the table, gives "socket error 1".
    const auto it = WORDS.find(wsaError);
    return it != WORDS.end() ? it->second : "socket error " + std::to_string(wsaError);
}
