#include "net/data_pumps.h"

#include <cstdio>
#include <string>

#include "entry/local_names.h"
#include "entry/progress_window.h"
#include "entry/transfer_state.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "net/speed_limit.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

DataBuffer dataBuffer;

namespace {

bool write_at(const std::string& path, LONG position, const BYTE* bytes, UINT count) {
    const HFILE file = _lopen(path.c_str(), OF_WRITE);
    if (file == HFILE_ERROR) {
        return false;
    }
    const bool written =
        _llseek(file, position, FILE_BEGIN) == position && _lwrite(file, bytes, count) == count;
    return _lclose(file) == 0 && written;
}

// Writes the bytes held at bytePosition and empties the buffer; false, with "File write error"
// shown, when the file does not take them all.
bool write_held_bytes(TransferState& transfer) {
    const UINT count = dataBuffer.fillCount;
    if (count == 0) {
        return true;
    }
    if (!write_at(transfer.localPath, transfer.bytePosition, dataBuffer.bytes, count)) {
        SetProgressStatus("File write error");
        return false;
    }
    transfer.bytePosition += static_cast<int32_t>(count);
    dataBuffer.fillCount = 0;
    UpdateProgress(MODE_RECEIVE);
    return true;
}

// The next chunk of the upload, read from bytePosition: its length, 0 at the end of the file, or
// LFILE_ERROR.
UINT read_chunk(HFILE file, const TransferState& transfer) {
    if (_llseek(file, transfer.bytePosition, FILE_BEGIN) != transfer.bytePosition) {
        return LFILE_ERROR;
    }
    return _lread(file, dataBuffer.bytes, UPLOAD_CHUNK_SIZE);
}

// Ahead of the speed limit, the pump stops for a while and the timer posts its next turn: no socket
// notification comes for data it has not read, nor for room it has not asked for.
bool held_back(const TransferState& transfer, int64_t moved) {
    const uint32_t delay = SpeedLimitDelay(moved, GetTickCount() - transfer.startTime, settings.SpeedLimit);
    if (delay == 0) {
        return false;
    }
    SetTimer(mainWindow, SPEED_LIMIT_TIMER, delay, nullptr);
    return true;
}

// A fast peer never makes the socket run dry, so a notification hands the queue back after this many
// bytes; the window, Cancel included, stays responsive, and the next notification goes on.
constexpr int32_t BYTES_PER_NOTIFICATION = 1024 * 1024;

}  // namespace

void OnSpeedLimitTimer(UINT id) {
    if (id != SPEED_LIMIT_TIMER) {
        return;
    }
    KillTimer(mainWindow, SPEED_LIMIT_TIMER);
    const bool sending = transferState.mode == MODE_SEND;
    PostMessage(mainWindow, sending ? UM_DATA_SEND : UM_DATA_RECV, transferState.dataSocket,
                WSAMAKESELECTREPLY(sending ? FD_WRITE : FD_READ, 0));
}

int ReceiveData(TransferState& transfer) {
    if (transfer.cancelRequested) {
        return PUMP_FAILED;
    }
    const int64_t stopAt = static_cast<int64_t>(transfer.bytePosition) + BYTES_PER_NOTIFICATION;
    for (;;) {
        if (transfer.bytePosition >= stopAt) {
            return PUMP_WAIT;  // data remain, so the socket posts FD_READ again
        }
        if (held_back(transfer, transfer.bytePosition - transfer.startPosition + dataBuffer.fillCount)) {
            return write_held_bytes(transfer) ? PUMP_WAIT : PUMP_FAILED;
        }
        char* room = reinterpret_cast<char*>(dataBuffer.bytes) + dataBuffer.fillCount;
        const int received =
            socketApi.recv(transfer.dataSocket, room, DATA_BUFFER_SIZE - dataBuffer.fillCount, 0);
        if (received > 0) {
            dataBuffer.fillCount = static_cast<uint16_t>(dataBuffer.fillCount + received);
            if (dataBuffer.fillCount == DATA_BUFFER_SIZE && !write_held_bytes(transfer)) {
                return PUMP_FAILED;
            }
            continue;
        }
        if (received == 0) {
            socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, 0, 0);
            if (!write_held_bytes(transfer)) {
                return PUMP_FAILED;
            }
            CloseTransferSockets(transfer);
            return PUMP_DONE;
        }
        const int error = socketApi.WSAGetLastError();
        if (error == WSAEWOULDBLOCK || error == 0) {
            return write_held_bytes(transfer) ? PUMP_WAIT : PUMP_FAILED;
        }
        return error == WSAENOTSOCK ? PUMP_SOCKET_GONE : PUMP_FAILED;
    }
}

int StartSend(TransferState& transfer) {
    transfer.percentDone = 0;
    transfer.bytePosition = 0;
    transfer.startTime = GetTickCount();
    transfer.localPath = UploadFilePath(transfer.localDirectory, transfer.url.path);
    // A file that cannot be examined counts as of unknown size; sending it fails at its first read.
    const LONG size = FileSizeByName(transfer.localPath);
    transfer.fileSize = size > 0 ? size : 0;
    char sizeText[16];
    std::snprintf(sizeText, sizeof sizeText, "%ld", static_cast<long>(transfer.fileSize));
    SetProgressFileSize(sizeText);
    SetProgressFileName(StripToFileName(transfer.localPath).c_str());
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, UM_DATA_SEND, FD_WRITE);
    return 0;
}

int SendData(TransferState& transfer) {
    const int64_t stopAt = static_cast<int64_t>(transfer.bytePosition) + BYTES_PER_NOTIFICATION;
    for (;;) {
        if (transfer.bytePosition >= stopAt) {
            // No FD_WRITE follows a send that did not block: the pump asks for its next turn itself.
            PostMessage(mainWindow, UM_DATA_SEND, transfer.dataSocket, WSAMAKESELECTREPLY(FD_WRITE, 0));
            return PUMP_WAIT;
        }
        if (held_back(transfer, transfer.bytePosition)) {
            return PUMP_WAIT;
        }
        const HFILE file = _lopen(transfer.localPath.c_str(), OF_READ);
        if (file == HFILE_ERROR) {
            SetProgressStatus("File open error");
            return PUMP_FAILED;
        }
        const UINT count = read_chunk(file, transfer);
        _lclose(file);
        if (count == LFILE_ERROR) {
            SetProgressStatus("File read error");
            return PUMP_FAILED;
        }
        if (count == 0) {
            return PUMP_SENT;
        }
        // A chunk sent in part goes on from the first byte not sent, read again from the file.
        const int sent = SendChunk(transfer.dataSocket, reinterpret_cast<const char*>(dataBuffer.bytes),
                                   static_cast<int>(count));
        if (sent <= 0) {
            return sent == 0 ? PUMP_WAIT : PUMP_FAILED;
        }
        transfer.bytePosition += sent;
        UpdateProgress(MODE_SEND);
    }
}

int SendChunk(SOCKET socket, const char* buffer, int length) {
    const int sent = socketApi.send(socket, buffer, length, 0);
    if (sent != SOCKET_ERROR) {
        return sent;
    }
    return IsLostConnectionError(socketApi.WSAGetLastError()) ? -1 : 0;
}
