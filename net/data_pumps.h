// The data pumps: the download writes what dataSocket brings into the local file at bytePosition,
// the upload sends the local file on dataSocket. Both move large blocks and keep the local file open
// from the first block to the end of the transfer (net/transfer_file.h).
#pragma once

#include <cstdint>

#include "entry/transfer.h"
#include "platform/types.h"
#include "platform/winsock/winsock.h"
#include "resources/ids.h"

// The results of ReceiveData and SendData.
constexpr int PUMP_DONE = 0;         // all data moved, sockets closed
constexpr int PUMP_WAIT = 1;         // nothing more for now: wait for the next notification
constexpr int PUMP_SENT = 2;         // the whole file has gone out: the server's answer decides (uploads)
constexpr int PUMP_SOCKET_GONE = 3;  // dataSocket is no longer a socket (downloads only)
// The connection broke off (a reset, or TLS ended without its closing alert) with every byte that
// came written, the reason noted: whether the download is whole is the completion's to judge.
constexpr int PUMP_CUT = 4;
constexpr int PUMP_FAILED = -1;  // cancelled, a network error, or the local file failed

// Before the first ReceiveData of a download: an FTP download in ASCII type gets its CR LF line
// ends as LF.
void PrepareReceive(Transfer& transfer);
// A failure to open, position or write the local file shows "File write error" and fails.
int ReceiveData(Transfer& transfer);

// Takes the local file from the entry's directory and the URL's last path segment, shows its size
// and name, and arms the upload (FD_WRITE of dataSocket on UM_DATA_SEND), which sends the file from
// byte `from` on. Returns 0.
int StartSend(Transfer& transfer, int64_t from = 0);
// A local file that cannot be opened shows "File open error", one that cannot be read "File read
// error"; both fail.
int SendData(Transfer& transfer);

// The timer of a pump held back by the speed limit: one of the transfer's timers, which its end
// stops.
constexpr UINT SPEED_LIMIT_TIMER = 20;
// Gives the held-back pump of `mode` (receiving or sending) its next turn.
void OnSpeedLimitTimer(Transfer& transfer, UINT id, int mode);

// The bytes that send accepted, 0 when nothing could be sent now, -1 when the connection is gone.
int SendChunk(SOCKET socket, const char* buffer, int length);
