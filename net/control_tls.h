// TLS begun on the control connection once it is connected: inside a proxy's tunnel, or after an
// FTP server's 234 to AUTH TLS.
#pragma once

#include "entry/transfer.h"

// Waits for the handshake: 0 once TLS runs; -1 when it failed, with its reason shown and noted
// ("Certificate not trusted: ...", Connect_Failed), or when the run is cancelled; -16 when the
// connection is lost or the wait stalled.
int SecureControlConnection(Transfer& transfer);

// Whether that handshake has succeeded on this connection.
bool ControlTlsBegun(const Transfer& transfer);

// The end of that handshake, from the control socket's FD_CONNECT.
void OnControlHandshake(Transfer& transfer, int error);
