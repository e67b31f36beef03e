// What an FTP server sends on the control connection, read by the program's reply reader until the
// server falls silent: the bytes arrive in pieces of a size the input chooses, and each reply's text
// goes through the readers of sizes and passive ports.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entry/server_time.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/announced_size.h"
#include "ftp/ftp_data_connection.h"
#include "ftp/ftp_session.h"
#include "ftp/remote_size.h"
#include "ftp/remote_time.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "platform/core/user.h"

namespace {

const uint8_t* pending = nullptr;
size_t pendingSize = 0;
size_t pieceSize = 1;

int from_input(SOCKET, char* buffer, int length, int) {
    const size_t count = std::min({pendingSize, pieceSize, static_cast<size_t>(length)});
    std::copy(pending, pending + count, buffer);
    pending += count;
    pendingSize -= count;
    return static_cast<int>(count);
}

int no_error() {
    return 0;
}

LRESULT ignore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A timer that is always due keeps the reader's idle waits from sleeping.
void keep_queue_busy() {
    static HWND window = nullptr;
    if (window) {
        return;
    }
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = ignore;
    windowClass.lpszClassName = "FuzzTicks";
    RegisterClass(&windowClass);
    window = CreateWindow("FuzzTicks", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetTimer(window, 1, 0, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    keep_queue_busy();
    socketApi.recv = from_input;
    socketApi.WSAGetLastError = no_error;
    pieceSize = 1 + data[0];
    Transfer transfer;
    transfer.controlSocket = 1;
    SetPhase(transfer, Phase::login);
    // The proxy's terminal protocol pairs 0xFF bytes while a login script runs.
    transfer.pairedFf = (data[1] & 1) != 0;
    pending = data + 2;
    pendingSize = size - 2;
    std::vector<BYTE> block(1 + data[1] / 2);
    transfer.controlReceive = ControlReceiveBuffer{};
    transfer.controlReceive.bytes = block.data();
    transfer.controlReceive.size = static_cast<uint16_t>(block.size());
    for (FtpReply reply = ReadFtpReply(transfer); reply.code >= 0; reply = ReadFtpReply(transfer)) {
        if (reply.code > 999) {
            __builtin_trap();
        }
        FindAnnouncedSize(reply.text);
        PassiveReplyPort(reply.text);
        // A size is taken only from a 213 reply, and never negative.
        const int64_t size = SizeFromReply(reply);
        if (size < UNUSABLE_SIZE || (size >= 0 && reply.code != 213)) {
            __builtin_trap();
        }
        const int64_t time = TimeFromMdtmReply(reply);
        if (time < NO_SERVER_TIME || (time >= 0 && reply.code != 213)) {
            __builtin_trap();
        }
    }
    transfer.controlReceive = ControlReceiveBuffer{};
    return 0;
}
