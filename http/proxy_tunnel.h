// https://, ftps:// and ftpes:// through the HTTP proxy: CONNECT host:port opens a tunnel, and TLS
// with the origin server runs inside it (for FTP on each passive data connection as well).
#pragma once

#include <cstdint>
#include <string>

#include "entry/step_result.h"
#include "entry/transfer.h"
#include "platform/winsock/winsock.h"
#include "url/url.h"

// "CONNECT host:port HTTP/1.0" with its Host line, an IPv6 literal in brackets.
std::string ComposeConnectRequest(const std::string& host, uint16_t port);

// Whether the proxy's answer header (status line first) opens the tunnel: a 2xx status.
bool TunnelOpened(const std::string& header);

// CONNECT host:port on the connected socket `s` to the proxy: go on once the tunnel is open;
// Connect_Failed when the proxy refuses; cancelled; a failure when its answer never ended; or a lost
// connection.
StepResult OpenTunnel(Transfer& transfer, SOCKET s, const std::string& host, uint16_t port);

// The tunnel to the URL's server on the control socket, after any login script, with TLS inside it
// for https:// and ftps:// (ftpes:// asks for TLS later, with AUTH TLS): as OpenTunnel, or
// SecureControlConnection.
StepResult OpenProxyTunnel(Transfer& transfer);
