// https:// through the HTTP proxy: CONNECT host:port opens a tunnel, and TLS with the origin server
// runs inside it.
#pragma once

#include <string>

#include "entry/transfer_state.h"
#include "url/url.h"

// "CONNECT host:port HTTP/1.0" with its Host line, an IPv6 literal in brackets.
std::string ComposeConnectRequest(const ParsedUrl& url);

// Whether the proxy's answer header (status line first) opens the tunnel: a 2xx status.
bool TunnelOpened(const std::string& header);

// On the connected control socket, after any login script: 0 once TLS runs inside the tunnel;
// -1 with the entry's outcome noted when the proxy refuses, TLS fails or the run is cancelled;
// -16 when the connection is lost.
int OpenProxyTunnel(TransferState& transfer);
