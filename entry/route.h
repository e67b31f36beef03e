// How a transfer reaches its server, decided once when the walk takes the entry
// (transfer/route_choice.h) and read by every step after.
#pragma once

#include <cstdint>
#include <string>

enum class RouteKind {
    direct,        // to the server itself; sftp:// always goes so
    proxyRequest,  // HTTP requests that name the whole URL, to the HTTP-style proxy: http://, and
                   // ftp:// without a login script
    loginScript,   // to the proxy, which the proxy's login script takes on to the server
    tunnel,        // to the proxy, then through CONNECT: https://, and ftps:// and ftpes:// without a
                   // login script (each passive data connection through a tunnel of its own)
};

struct Route {
    RouteKind kind = RouteKind::direct;
    // Where the control connection goes: the server's host and port, or the proxy's.
    std::string host;
    uint16_t port = 0;
    // Why the proxy's port cannot be connected to (past 65535); empty when it can.
    std::string portFault;
};
