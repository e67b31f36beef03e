// The data pumps: the download writes what dataSocket brings into the local file at bytePosition,
// the upload sends the local file on dataSocket. Both move large blocks and keep the local file open
// from the first block to the end of the transfer (net/transfer_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "entry/transfer.h"
#include "platform/types.h"
#include "platform/winsock/winsock.h"
#include "resources/ids.h"

// How a turn of ReceiveData or SendData ended.
enum class Pump {
    done,        // all data moved, sockets closed
    wait,        // nothing more for now: wait for the next notification
    sent,        // the whole file has gone out: the server's answer decides (uploads)
    socketGone,  // dataSocket is no longer a socket (downloads only)
    // The connection broke off (a reset, or TLS ended without its closing alert) with every byte
    // that came written: whether the download is whole is the completion's to judge.
    cut,
    failed,  // cancelled, a network error, or the local file failed
};

// The turn's end and, when known, why the data stopped short.
struct PumpResult {
    PumpResult(Pump end = Pump::wait, std::string why = "") : kind(end), reason(std::move(why)) {}

    Pump kind;
    std::string reason;

    bool operator==(Pump other) const { return kind == other; }
};

// Before the first ReceiveData of a download: an FTP download in ASCII type gets its CR LF line
// ends as LF.
void PrepareReceive(Transfer& transfer);
// A failure to open, position or write the local file shows "File write error" and fails.
PumpResult ReceiveData(Transfer& transfer);

// Takes the local file from the entry's directory and the URL's last path segment, shows its size
// and name, and arms the upload (FD_WRITE of dataSocket on UM_DATA_SEND), which sends the file from
// byte `from` on. Returns 0.
int StartSend(Transfer& transfer, int64_t from = 0);
// A local file that cannot be opened shows "File open error", one that cannot be read "File read
// error"; both fail.
PumpResult SendData(Transfer& transfer);

// The timer of a pump held back by the speed limit: one of the transfer's timers, which its end
// stops.
constexpr UINT SPEED_LIMIT_TIMER = 20;
// Gives the held-back pump of `mode` (receiving or sending) its next turn.
void OnSpeedLimitTimer(Transfer& transfer, UINT id, int mode);

// The bytes that send accepted, 0 when nothing could be sent now, -1 when the connection is gone.
int SendChunk(SOCKET socket, const char* buffer, int length);
