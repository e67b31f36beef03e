// The control connection: host and port, the host lookup, the connect, the receive buffer.
#pragma once

#include <cstdint>
#include <string>

#include "entry/transfer.h"
#include "platform/types.h"
#include "resources/ids.h"

constexpr int HOST_ENTRY_BLOCK_SIZE = 1024;

// known for an address written as numbers, which may be connected to straight away; else the
// answer comes as UM_HOST_FOUND.
enum class HostLookup { started, known };
HostLookup StartHostLookup(Transfer& transfer, int bufferSize);
void RestartHostLookup(Transfer& transfer, int size);
int CreateControlSocket(Transfer& transfer);
// connected at once, pending until FD_CONNECT arrives as UM_CTRL_EVENT, or failed (the socket closed;
// for a proxy port past 65535 none is made), with the reason when it is known.
enum class ConnectStart { failed, pending, connected };
struct ConnectAttempt {
    ConnectStart start = ConnectStart::failed;
    std::string reason{};
};
ConnectAttempt ConnectControlSocket(Transfer& transfer);
int OpenReceiveBuffer(Transfer& transfer);
// Closes `socket` when it is one and sets it to 0, the records' "none".
void CloseSocket(uintptr_t& socket);
void CloseControlSocket(Transfer& transfer);
// The data, listen and control sockets of the transfer, and its timers but the schedule's. 0.
int CloseTransferSockets(Transfer& transfer);
// The status reported when the control connection could not be made: why TLS failed, or
// "Failed to connect".
std::string ConnectFailureText(const Transfer& transfer, int error);
void FreeHostEntryBlock(Transfer& transfer);
// The receive buffer and the lookup's block, the lookup cancelled first.
void FreeNetworkBlocks(Transfer& transfer);
// Lets go of all a transfer holds: its local file, sockets, receive buffer and host lookup. A step
// still inside it finds it no longer connected and returns.
void ReleaseTransfer(Transfer& transfer);
