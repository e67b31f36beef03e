// https://, ftps:// and ftpes:// through the HTTP proxy: CONNECT host:port opens a tunnel, and TLS
// with the origin server runs inside it (for FTP on each passive data connection as well).
#pragma once

#include <cstdint>
#include <string>

#include "entry/transfer.h"
#include "platform/winsock/winsock.h"
#include "url/url.h"

// "CONNECT host:port HTTP/1.0" with its Host line, an IPv6 literal in brackets.
std::string ComposeConnectRequest(const std::string& host, uint16_t port);

// Whether the proxy's answer header (status line first) opens the tunnel: a 2xx status.
bool TunnelOpened(const std::string& header);

// CONNECT host:port on the connected socket `s` to the proxy: 0 once the tunnel is open; -1 with the
// entry's outcome noted when the proxy refuses or the run is cancelled; -16 when the connection is
// lost.
int OpenTunnel(Transfer& transfer, SOCKET s, const std::string& host, uint16_t port);

// The tunnel to the URL's server on the control socket, after any login script, with TLS inside it
// for https:// and ftps:// (ftpes:// asks for TLS later, with AUTH TLS): 0, -1 as OpenTunnel or
// when TLS fails, or -16.
int OpenProxyTunnel(Transfer& transfer);
