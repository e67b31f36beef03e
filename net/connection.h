// The control connection: host and port, the host lookup, the connect, the receive buffer.
#pragma once

#include <cstdint>

#include "platform/types.h"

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

int StartHostLookup(int bufferSize);
void RestartHostLookup(int size);
int CreateControlSocket();
int ConnectControlSocket();
int OpenReceiveBuffer();
void CloseControlSocket();
void FreeHostEntryBlock();
void FreeNetworkBlocks();  // at shutdown: the receive buffer and the lookup's block
