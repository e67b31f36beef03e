#include "net/data_pumps.h"

#include <algorithm>
#include <string>

#include "entry/body_decoding.h"
#include "entry/entry_outcome.h"
#include "entry/local_names.h"
#include "entry/transfer_progress.h"
#include "entry/transfer_state.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "net/speed_limit.h"
#include "net/text_line_ends.h"
#include "net/transfer_file.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "windows/main_windows.h"

DataBuffer dataBuffer;

namespace {

// Where the upload stands: the bytes of the file read, the bytes handed to the socket (more than
// those read when line ends grow on the wire), and how far the sending has come into the block
// that dataBuffer holds (fillCount bytes).
struct UploadPosition {
    int64_t start = 0;  // where a resumed upload began
    int64_t read = 0;
    int64_t handed = 0;
    uint32_t sentOfBlock = 0;
};

UploadPosition upload;

// Text in FTP's ASCII type travels with CR LF line ends; on this system's disk a line ends in LF.
// An HTTP download is never converted, whatever type an earlier FTP entry had.
bool converts_line_ends(const TransferState& transfer) {
    return transfer.protocol == PROTOCOL_FTP && transfer.transferType == TRANSFER_TEXT;
}

WireTextReader textReader;
WireTextWriter textWriter;
bool receivingText = false;

// The next bytes from the data connection into dataBuffer after fillCount: what recv gives.
int receive_block(TransferState& transfer) {
    char* room = reinterpret_cast<char*>(dataBuffer.bytes) + dataBuffer.fillCount;
    const int space = static_cast<int>(DATA_BUFFER_SIZE - dataBuffer.fillCount);
    if (!receivingText) {
        const int received = socketApi.recv(transfer.dataSocket, room, space, 0);
        if (received > 0) {
            dataBuffer.fillCount += static_cast<uint32_t>(received);
        }
        return received;
    }
    // One byte of room ahead of the wire bytes, for a CR held back from the last block.
    const int received = socketApi.recv(transfer.dataSocket, room + 1, space - 1, 0);
    if (received > 0) {
        dataBuffer.fillCount +=
            static_cast<uint32_t>(textReader.convert(room + 1, static_cast<size_t>(received), room));
    }
    return received;
}

// The data have ended: a CR held back goes to the file after all.
void end_text() {
    if (receivingText) {
        dataBuffer.fillCount += static_cast<uint32_t>(
            textReader.finish(reinterpret_cast<char*>(dataBuffer.bytes) + dataBuffer.fillCount));
    }
}

// A coded body (HTTP chunks) is decoded in the buffer first; what it says of the body's end.
BodyState decode_held_bytes(TransferState& transfer) {
    if (!transfer.bodyDecoding) {
        return BodyState::partial;
    }
    size_t kept = 0;
    const BodyState state =
        transfer.bodyDecoding->decode(reinterpret_cast<char*>(dataBuffer.bytes), dataBuffer.fillCount, kept);
    dataBuffer.fillCount = static_cast<uint32_t>(kept);
    return state;
}

// Writes the bytes held at bytePosition and empties the buffer. PUMP_WAIT while the body may go on,
// PUMP_DONE when its coding has marked its end, PUMP_FAILED with the reason shown when the file does
// not take them all ("File write error") or the coding is broken; the good bytes before a break are
// written all the same.
int write_held_bytes(TransferState& transfer) {
    const BodyState state = decode_held_bytes(transfer);
    const long count = static_cast<long>(dataBuffer.fillCount);
    if (count > 0 && !WriteTransferFile(transfer.localPath, transfer.bytePosition, dataBuffer.bytes, count)) {
        UpdateProgress(MODE_RECEIVE);  // the last figures, then the reason over "Receiving"
        transfer.report->status("File write error");
        return PUMP_FAILED;
    }
    transfer.bytePosition += count;
    dataBuffer.fillCount = 0;
    UpdateProgressPaced(MODE_RECEIVE);
    if (state == BodyState::broken) {
        NoteReason("broken chunk in the answer's body");
        return PUMP_FAILED;
    }
    return state == BodyState::ended ? PUMP_DONE : PUMP_WAIT;
}

// Every end of a download shows the last figures: percentDone, which the completion reads, too.
int download_ends(int result) {
    UpdateProgress(MODE_RECEIVE);
    return result;
}

// The sender's close ends a body of any length, but not one whose coding has not ended it yet.
int at_end_of_stream(const TransferState& transfer, int written) {
    if (written != PUMP_WAIT) {
        return written;
    }
    if (transfer.bodyDecoding && transfer.bodyDecoding->state() == BodyState::partial) {
        NoteReason("connection closed inside the chunked body");
        return PUMP_FAILED;
    }
    return PUMP_DONE;
}

// PUMP_DONE closes what the download used: an FTP download is not over before the server's final
// reply on the control connection, which stays open.
int settle(TransferState& transfer, int result) {
    if (result != PUMP_DONE) {
        return result;
    }
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, 0, 0);
    download_ends(PUMP_DONE);
    if (transfer.protocol == PROTOCOL_FTP) {
        CloseTransferFile();
        CloseSocket(transfer.dataSocket);
    } else {
        CloseTransferSockets(transfer);
    }
    return PUMP_DONE;
}

// What the server has taken: the bytes handed to the socket less those still in its send queue.
int64_t taken_by_peer(const TransferState& transfer) {
    DWORD unsent = 0;
    if (socketApi.ioctlsocket(transfer.dataSocket, SIO_UNSENT_BYTES, &unsent) != 0) {
        unsent = 0;
    }
    return upload.handed - std::min<int64_t>(unsent, upload.handed);
}

// The figures follow the server; at the end of the file (or of the upload) all that was handed over.
void show_upload(TransferState& transfer, bool atEnd) {
    // In ASCII type the wire carries more bytes than the file holds: the figures count the file's.
    transfer.bytePosition = std::min(atEnd ? upload.handed : taken_by_peer(transfer), upload.read);
    if (atEnd) {
        UpdateProgress(MODE_SEND);
    } else {
        UpdateProgressPaced(MODE_SEND);
    }
}

// The next block of the file into dataBuffer: PUMP_WAIT when there is one, PUMP_SENT at the end of
// the file, PUMP_FAILED with the reason shown.
// Exactly the size announced has gone out, and the file still has that size: otherwise it changed
// while it was sent, and what the server got is no copy of it.
bool sent_as_announced(const TransferState& transfer) {
    return upload.read == transfer.fileSize && FileSizeByName(transfer.localPath) == transfer.fileSize;
}

// Text read from the file, in half of dataBuffer's size since every byte may become two.
BYTE textBlock[DATA_BUFFER_SIZE / 2];

// Never past the size the upload started with, which the request may have announced.
int read_next_block(TransferState& transfer) {
    const bool text = converts_line_ends(transfer);
    const int64_t left = std::max<int64_t>(transfer.fileSize - upload.read, 0);
    const long want = static_cast<long>(std::min<int64_t>(text ? sizeof textBlock : DATA_BUFFER_SIZE, left));
    BYTE* into = text ? textBlock : dataBuffer.bytes;
    const long count = want == 0 ? 0 : ReadTransferFile(transfer.localPath, upload.read, into, want);
    const bool changed = count == 0 && !sent_as_announced(transfer);
    if (count == TRANSFER_FILE_UNOPENED || count == TRANSFER_FILE_UNREAD || changed) {
        show_upload(transfer, true);  // the last figures, then the reason over "Sending"
        transfer.report->status(count == TRANSFER_FILE_UNOPENED ? "File open error" : "File read error");
        return PUMP_FAILED;
    }
    upload.read += count;
    dataBuffer.fillCount = text ? static_cast<uint32_t>(textWriter.convert(
                                      reinterpret_cast<const char*>(textBlock), static_cast<size_t>(count),
                                      reinterpret_cast<char*>(dataBuffer.bytes)))
                                : static_cast<uint32_t>(count);
    upload.sentOfBlock = 0;
    return count == 0 ? PUMP_SENT : PUMP_WAIT;
}

// Ahead of the speed limit, the pump stops for a while and the timer posts its next turn: no socket
// notification comes for data it has not read, nor for room it has not asked for.
bool held_back(TransferState& transfer, int64_t moved) {
    const uint32_t delay = SpeedLimitDelay(moved, GetTickCount() - transfer.startTime, settings.SpeedLimit);
    if (delay == 0) {
        return false;
    }
    SetTimer(mainWindow, SPEED_LIMIT_TIMER, delay, nullptr);
    transfer.heldBackUntil = GetTickCount() + delay;
    return true;
}

// A fast peer never makes the socket run dry, so a notification hands the queue back after this many
// bytes; the window, Cancel included, stays responsive, and the next notification goes on.
constexpr int32_t BYTES_PER_NOTIFICATION = 1024 * 1024;

}  // namespace

void OnSpeedLimitTimer(UINT id, int mode) {
    if (id != SPEED_LIMIT_TIMER) {
        return;
    }
    KillTimer(mainWindow, SPEED_LIMIT_TIMER);
    const bool sending = mode == MODE_SEND;
    PostMessage(mainWindow, sending ? UM_DATA_SEND : UM_DATA_RECV, transferState.dataSocket,
                WSAMAKESELECTREPLY(sending ? FD_WRITE : FD_READ, 0));
}

void PrepareReceive(const TransferState& transfer) {
    receivingText = converts_line_ends(transfer);
    textReader = WireTextReader{};
}

int ReceiveData(TransferState& transfer) {
    if (transfer.cancelRequested) {
        return download_ends(PUMP_FAILED);
    }
    const int64_t stopAt = transfer.bytePosition + BYTES_PER_NOTIFICATION;
    for (;;) {
        if (transfer.bytePosition >= stopAt) {
            return PUMP_WAIT;  // data remain, so the socket posts FD_READ again
        }
        if (held_back(transfer, transfer.bytePosition - transfer.startPosition + dataBuffer.fillCount)) {
            return settle(transfer, write_held_bytes(transfer));
        }
        const int received = receive_block(transfer);
        if (received > 0) {
            // A text block needs two bytes of room: a held CR and one from the wire.
            const uint32_t reserve = receivingText ? 1 : 0;
            if (dataBuffer.fillCount + reserve >= DATA_BUFFER_SIZE) {
                if (const int written = write_held_bytes(transfer); written != PUMP_WAIT) {
                    return settle(transfer, written);
                }
            }
            continue;
        }
        if (received == 0) {
            end_text();
            return settle(transfer, at_end_of_stream(transfer, write_held_bytes(transfer)));
        }
        const int error = socketApi.WSAGetLastError();
        if (error == WSAEWOULDBLOCK || error == 0) {
            return settle(transfer, write_held_bytes(transfer));
        }
        // What came before the connection broke is the file's, whatever its end turns out to mean.
        end_text();
        if (const int written = write_held_bytes(transfer); written != PUMP_WAIT) {
            return settle(transfer, written);
        }
        if (error == WSAENOTSOCK) {
            return download_ends(PUMP_SOCKET_GONE);
        }
        NoteReason(SocketErrorText(error));
        return download_ends(PUMP_CUT);
    }
}

int StartSend(TransferState& transfer, int64_t from) {
    transfer.percentDone = 0;
    transfer.bytePosition = from;
    transfer.startTime = GetTickCount();
    upload = UploadPosition{from, from, from, 0};
    textWriter = WireTextWriter{};
    dataBuffer.fillCount = 0;
    transfer.localPath = UploadFilePath(transfer.localDirectory, transfer.url.writtenPath);
    // A file that cannot be examined counts as of unknown size; sending it fails at its first read.
    const int64_t size = FileSizeByName(transfer.localPath);
    transfer.fileSize = size > 0 ? size : 0;
    transfer.report->fileSize(std::to_string(transfer.fileSize));
    transfer.report->fileName(StripToFileName(transfer.localPath));
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, UM_DATA_SEND, FD_WRITE);
    return 0;
}

int SendData(TransferState& transfer) {
    const int64_t stopAt = upload.handed + BYTES_PER_NOTIFICATION;
    for (;;) {
        if (upload.handed >= stopAt) {
            // No FD_WRITE follows a send that did not block: the pump asks for its next turn itself.
            PostMessage(mainWindow, UM_DATA_SEND, transfer.dataSocket, WSAMAKESELECTREPLY(FD_WRITE, 0));
            show_upload(transfer, false);
            return PUMP_WAIT;
        }
        if (held_back(transfer, upload.handed - upload.start)) {
            show_upload(transfer, false);
            return PUMP_WAIT;
        }
        if (upload.sentOfBlock == dataBuffer.fillCount) {
            const int read = read_next_block(transfer);
            if (read == PUMP_SENT) {
                show_upload(transfer, true);
            }
            if (read != PUMP_WAIT) {
                return read;
            }
        }
        // A block sent in part goes on from its first byte not sent, without reading the file again.
        const int sent = SendChunk(transfer.dataSocket,
                                   reinterpret_cast<const char*>(dataBuffer.bytes) + upload.sentOfBlock,
                                   static_cast<int>(dataBuffer.fillCount - upload.sentOfBlock));
        if (sent <= 0) {
            show_upload(transfer, sent < 0);
            return sent == 0 ? PUMP_WAIT : PUMP_FAILED;
        }
        upload.sentOfBlock += static_cast<uint32_t>(sent);
        upload.handed += sent;
    }
}

int SendChunk(SOCKET socket, const char* buffer, int length) {
    const int sent = socketApi.send(socket, buffer, length, 0);
    if (sent != SOCKET_ERROR) {
        return sent;
    }
    return IsLostConnectionError(socketApi.WSAGetLastError()) ? -1 : 0;
}
