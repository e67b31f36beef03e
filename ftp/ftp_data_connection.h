// The FTP data connection: made by the program to the port a PASV reply names (passive), or
// accepted on a listen socket that PORT announces (active).
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"

#include <cstdint>
#include <string>

// PASV, then a non-blocking connect of dataSocket to the control connection's peer at the port of
// the reply, waiting for FD_CONNECT on UM_DATA_EVENT: Connect_Failed when that fails. The value is
// true when the server refused PASV or gave no port: the active procedure serves.
Stepped<bool> OpenPassiveDataConnection(Transfer& transfer);

// The port of a PASV reply text "... (h1,h2,h3,h4,p1,p2)": 0 when the text holds no "(" followed by
// six numbers up to 255, or names port 0. The host fields are read but not used: the data
// connection always goes to the host of the control connection.
uint16_t PassiveReplyPort(const std::string& text);

// listenSocket bound to a port of the system's choice and announced by PORT (EPRT over IPv6) with
// the control connection's local address. A refusal fails with its reply as the reason.
StepResult OpenActiveDataPort(Transfer& transfer);

// Waits for the server's connection on listenSocket and closes listenSocket. Connections from any
// other address than the control connection's peer are closed and waited past. A failure reply or
// a lost control connection meanwhile is a transfer broken off: a lost connection, the reply its
// reason.
StepResult AcceptDataConnection(Transfer& transfer);

// After PROT P, TLS on dataSocket offering the control connection's session, which servers may
// insist on. Begun once the server has accepted RETR or STOR: some servers reset a data connection
// whose handshake comes before it. 0 with the handshake under way (the pumps' calls wait for it),
// or a failure with dataSocket closed.
StepResult ProtectDataConnection(Transfer& transfer);

// Closes dataSocket and listenSocket when open.
void CloseDataSockets(Transfer& transfer);
