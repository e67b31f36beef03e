// TLS begun on the control connection once it is connected: inside a proxy's tunnel, or after an
// FTP server's 234 to AUTH TLS.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"

// Waits for the handshake: go on once TLS runs; Connect_Failed with its reason shown ("Certificate
// not trusted: ..."); cancelled; or a lost connection when the wait stalled.
StepResult SecureControlConnection(Transfer& transfer);

// Whether that handshake has succeeded on this connection.
bool ControlTlsBegun(const Transfer& transfer);

// The end of that handshake, from the control socket's FD_CONNECT.
void OnControlHandshake(Transfer& transfer, int error);
