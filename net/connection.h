// The control connection: host and port, the host lookup, the connect, the receive buffer.
#pragma once

#include <cstdint>
#include <string>

#include "entry/transfer_state.h"
#include "platform/types.h"
#include "resources/ids.h"

// The block the control connection is read through, handed out byte by byte by ReadControlBytes.
struct ControlReceiveBuffer {
    HGLOBAL block = nullptr;
    BYTE* bytes = nullptr;
    uint16_t size = 0;
    uint16_t readPosition = 0;
    uint16_t fillCount = 0;
    BYTE lastByte = 0;
};

extern ControlReceiveBuffer controlReceiveBuffer;

constexpr int HOST_ENTRY_BLOCK_SIZE = 1024;

// known for an address written as numbers, which may be connected to straight away; else the
// answer comes as UM_HOST_FOUND.
enum class HostLookup { started, known };
HostLookup StartHostLookup(TransferState& transfer, int bufferSize);
void RestartHostLookup(TransferState& transfer, int size);
int CreateControlSocket(TransferState& transfer);
// connected at once, pending until FD_CONNECT arrives as UM_CTRL_EVENT, or failed (the socket closed;
// for a proxy port past 65535 none is made, and the reason is noted).
enum class ConnectStart { failed, pending, connected };
ConnectStart ConnectControlSocket(TransferState& transfer);
int OpenReceiveBuffer(TransferState& transfer);
// Closes `socket` when it is one and sets it to 0, the records' "none".
void CloseSocket(uintptr_t& socket);
void CloseControlSocket(TransferState& transfer);
// The data, listen and control sockets of the transfer, and its timers but the schedule's. 0.
int CloseTransferSockets(TransferState& transfer);
// The status reported when the control connection could not be made: why TLS failed, or
// "Failed to connect".
std::string ConnectFailureText(const TransferState& transfer, int error);
void FreeHostEntryBlock(TransferState& transfer);
void FreeNetworkBlocks(TransferState& transfer);  // at shutdown: the receive buffer and the lookup's block
