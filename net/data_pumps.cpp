#include "net/data_pumps.h"

#include <algorithm>
#include <string>

#include "entry/body_decoding.h"
#include "entry/local_names.h"
#include "entry/text_line_ends.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "entry/transfer_progress.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "net/speed_limit.h"
#include "net/transfer_file.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "windows/main_windows.h"

namespace {

// Text in FTP's ASCII type travels with CR LF line ends; on this system's disk a line ends in LF.
// An HTTP download is never converted, whatever type an earlier FTP entry had.
bool converts_line_ends(const Transfer& transfer) {
    return transfer.protocol == PROTOCOL_FTP && transfer.transferType == TRANSFER_TEXT;
}

// The next bytes from the data connection into the data buffer after fillCount: what recv gives.
int receive_block(Transfer& transfer) {
    char* room = reinterpret_cast<char*>(transfer.pump.buffer->bytes) + transfer.pump.buffer->fillCount;
    const int space = static_cast<int>(DATA_BUFFER_SIZE - transfer.pump.buffer->fillCount);
    if (!transfer.pump.receivingText) {
        const int received = socketApi.recv(transfer.dataSocket, room, space, 0);
        if (received > 0) {
            transfer.pump.buffer->fillCount += static_cast<uint32_t>(received);
        }
        return received;
    }
    // One byte of room ahead of the wire bytes, for a CR held back from the last block.
    const int received = socketApi.recv(transfer.dataSocket, room + 1, space - 1, 0);
    if (received > 0) {
        transfer.pump.buffer->fillCount += static_cast<uint32_t>(
            transfer.pump.textReader.convert(room + 1, static_cast<size_t>(received), room));
    }
    return received;
}

// The data have ended: a CR held back goes to the file after all.
void end_text(Transfer& transfer) {
    if (transfer.pump.receivingText) {
        transfer.pump.buffer->fillCount += static_cast<uint32_t>(transfer.pump.textReader.finish(
            reinterpret_cast<char*>(transfer.pump.buffer->bytes) + transfer.pump.buffer->fillCount));
    }
}

// A coded body (HTTP chunks) is decoded in the buffer first; what it says of the body's end.
BodyState decode_held_bytes(Transfer& transfer) {
    if (!transfer.bodyDecoding) {
        return BodyState::partial;
    }
    size_t kept = 0;
    const BodyState state = transfer.bodyDecoding->decode(
        reinterpret_cast<char*>(transfer.pump.buffer->bytes), transfer.pump.buffer->fillCount, kept);
    transfer.pump.buffer->fillCount = static_cast<uint32_t>(kept);
    return state;
}

// Writes the bytes held at bytePosition and empties the buffer. Pump::wait while the body may go on,
// Pump::done when its coding has marked its end, Pump::failed with the reason shown when the file does
// not take them all ("File write error") or the coding is broken; the good bytes before a break are
// written all the same.
PumpResult write_held_bytes(Transfer& transfer) {
    const BodyState state = decode_held_bytes(transfer);
    const long count = static_cast<long>(transfer.pump.buffer->fillCount);
    if (count > 0 && !WriteTransferFile(transfer, transfer.localPath, transfer.bytePosition,
                                        transfer.pump.buffer->bytes, count)) {
        UpdateProgress(transfer, MODE_RECEIVE);  // the last figures, then the reason over "Receiving"
        transfer.report->status("File write error");
        return Pump::failed;
    }
    transfer.bytePosition += count;
    transfer.pump.buffer->fillCount = 0;
    UpdateProgressPaced(transfer, MODE_RECEIVE);
    if (state == BodyState::broken) {
        return {Pump::failed, "broken chunk in the answer's body"};
    }
    return state == BodyState::ended ? Pump::done : Pump::wait;
}

// Every end of a download shows the last figures: percentDone, which the completion reads, too.
PumpResult download_ends(Transfer& transfer, PumpResult result) {
    UpdateProgress(transfer, MODE_RECEIVE);
    return result;
}

// The sender's close ends a body of any length, but not one whose coding has not ended it yet.
PumpResult at_end_of_stream(Transfer& transfer, PumpResult written) {
    if (written != Pump::wait) {
        return written;
    }
    if (transfer.bodyDecoding && transfer.bodyDecoding->state() == BodyState::partial) {
        return {Pump::failed, "connection closed inside the chunked body"};
    }
    return Pump::done;
}

// Pump::done closes what the download used: an FTP download is not over before the server's final
// reply on the control connection, which stays open.
PumpResult settle(Transfer& transfer, PumpResult result) {
    if (result != Pump::done) {
        return result;
    }
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, 0, 0);
    download_ends(transfer, Pump::done);
    if (transfer.protocol == PROTOCOL_FTP) {
        CloseTransferFile(transfer);
        CloseSocket(transfer.dataSocket);
    } else {
        CloseTransferSockets(transfer);
    }
    return Pump::done;
}

// What the server has taken: the bytes handed to the socket less those still in its send queue.
int64_t taken_by_peer(const Transfer& transfer) {
    DWORD unsent = 0;
    if (socketApi.ioctlsocket(transfer.dataSocket, SIO_UNSENT_BYTES, &unsent) != 0) {
        unsent = 0;
    }
    return transfer.pump.upload.handed - std::min<int64_t>(unsent, transfer.pump.upload.handed);
}

// The figures follow the server; at the end of the file (or of the upload) all that was handed over.
void show_upload(Transfer& transfer, bool atEnd) {
    // In ASCII type the wire carries more bytes than the file holds: the figures count the file's.
    transfer.bytePosition =
        std::min(atEnd ? transfer.pump.upload.handed : taken_by_peer(transfer), transfer.pump.upload.read);
    if (atEnd) {
        UpdateProgress(transfer, MODE_SEND);
    } else {
        UpdateProgressPaced(transfer, MODE_SEND);
    }
}

// The next block of the file into the data buffer: Pump::wait when there is one, Pump::sent at the end of
// the file, Pump::failed with the reason shown.
// Exactly the size announced has gone out, and the file still has that size: otherwise it changed
// while it was sent, and what the server got is no copy of it.
bool sent_as_announced(const Transfer& transfer) {
    return transfer.pump.upload.read == transfer.fileSize &&
           FileSizeByName(transfer.localPath) == transfer.fileSize;
}

// Never past the size the upload started with, which the request may have announced.
PumpResult read_next_block(Transfer& transfer) {
    const bool text = converts_line_ends(transfer);
    const int64_t left = std::max<int64_t>(transfer.fileSize - transfer.pump.upload.read, 0);
    const long want = static_cast<long>(
        std::min<int64_t>(text ? sizeof transfer.pump.textBlock->bytes : DATA_BUFFER_SIZE, left));
    BYTE* into = text ? transfer.pump.textBlock->bytes : transfer.pump.buffer->bytes;
    const long count =
        want == 0 ? 0 : ReadTransferFile(transfer, transfer.localPath, transfer.pump.upload.read, into, want);
    const bool changed = count == 0 && !sent_as_announced(transfer);
    if (count == TRANSFER_FILE_UNOPENED || count == TRANSFER_FILE_UNREAD || changed) {
        show_upload(transfer, true);  // the last figures, then the reason over "Sending"
        transfer.report->status(count == TRANSFER_FILE_UNOPENED ? "File open error" : "File read error");
        return Pump::failed;
    }
    transfer.pump.upload.read += count;
    transfer.pump.buffer->fillCount =
        text ? static_cast<uint32_t>(transfer.pump.textWriter.convert(
                   reinterpret_cast<const char*>(transfer.pump.textBlock->bytes), static_cast<size_t>(count),
                   reinterpret_cast<char*>(transfer.pump.buffer->bytes)))
             : static_cast<uint32_t>(count);
    transfer.pump.upload.sentOfBlock = 0;
    return count == 0 ? Pump::sent : Pump::wait;
}

// Ahead of the speed limit, the pump stops for a while and the timer posts its next turn: no socket
// notification comes for data it has not read, nor for room it has not asked for.
bool held_back(Transfer& transfer, int64_t moved) {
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

void OnSpeedLimitTimer(Transfer& transfer, UINT id, int mode) {
    if (id != SPEED_LIMIT_TIMER) {
        return;
    }
    KillTimer(mainWindow, SPEED_LIMIT_TIMER);
    const bool sending = mode == MODE_SEND;
    PostMessage(mainWindow, sending ? UM_DATA_SEND : UM_DATA_RECV, transfer.dataSocket,
                WSAMAKESELECTREPLY(sending ? FD_WRITE : FD_READ, 0));
}

void PrepareReceive(Transfer& transfer) {
    transfer.pump.receivingText = converts_line_ends(transfer);
    transfer.pump.textReader = WireTextReader{};
}

PumpResult ReceiveData(Transfer& transfer) {
    if (transfer.cancelRequested) {
        return download_ends(transfer, Pump::failed);
    }
    const int64_t stopAt = transfer.bytePosition + BYTES_PER_NOTIFICATION;
    for (;;) {
        if (transfer.bytePosition >= stopAt) {
            return Pump::wait;  // data remain, so the socket posts FD_READ again
        }
        if (held_back(transfer,
                      transfer.bytePosition - transfer.startPosition + transfer.pump.buffer->fillCount)) {
            return settle(transfer, write_held_bytes(transfer));
        }
        const int received = receive_block(transfer);
        if (received > 0) {
            // A text block needs two bytes of room: a held CR and one from the wire.
            const uint32_t reserve = transfer.pump.receivingText ? 1 : 0;
            if (transfer.pump.buffer->fillCount + reserve >= DATA_BUFFER_SIZE) {
                if (const PumpResult written = write_held_bytes(transfer); written != Pump::wait) {
                    return settle(transfer, written);
                }
            }
            continue;
        }
        if (received == 0) {
            end_text(transfer);
            return settle(transfer, at_end_of_stream(transfer, write_held_bytes(transfer)));
        }
        const int error = socketApi.WSAGetLastError();
        if (error == WSAEWOULDBLOCK || error == 0) {
            return settle(transfer, write_held_bytes(transfer));
        }
        // What came before the connection broke is the file's, whatever its end turns out to mean.
        end_text(transfer);
        if (const PumpResult written = write_held_bytes(transfer); written != Pump::wait) {
            return settle(transfer, written);
        }
        if (error == WSAENOTSOCK) {
            return download_ends(transfer, Pump::socketGone);
        }
        return download_ends(transfer, {Pump::cut, SocketErrorText(error)});
    }
}

int StartSend(Transfer& transfer, int64_t from) {
    SetPhase(transfer, Phase::pumping);
    transfer.percentDone = 0;
    transfer.bytePosition = from;
    transfer.startTime = GetTickCount();
    transfer.pump.upload = UploadPosition{from, from, from, 0};
    transfer.pump.textWriter = WireTextWriter{};
    transfer.pump.buffer->fillCount = 0;
    transfer.localPath = UploadFilePath(transfer.localDirectory, transfer.url.writtenPath);
    // A file that cannot be examined counts as of unknown size; sending it fails at its first read.
    const int64_t size = FileSizeByName(transfer.localPath);
    transfer.fileSize = size > 0 ? size : 0;
    transfer.report->fileSize(std::to_string(transfer.fileSize).c_str());
    transfer.report->fileName(StripToFileName(transfer.localPath).c_str());
    socketApi.WSAAsyncSelect(transfer.dataSocket, mainWindow, UM_DATA_SEND, FD_WRITE);
    return 0;
}

PumpResult SendData(Transfer& transfer) {
    const int64_t stopAt = transfer.pump.upload.handed + BYTES_PER_NOTIFICATION;
    for (;;) {
        if (transfer.pump.upload.handed >= stopAt) {
            // No FD_WRITE follows a send that did not block: the pump asks for its next turn itself.
            PostMessage(mainWindow, UM_DATA_SEND, transfer.dataSocket, WSAMAKESELECTREPLY(FD_WRITE, 0));
            show_upload(transfer, false);
            return Pump::wait;
        }
        if (held_back(transfer, transfer.pump.upload.handed - transfer.pump.upload.start)) {
            show_upload(transfer, false);
            return Pump::wait;
        }
        if (transfer.pump.upload.sentOfBlock == transfer.pump.buffer->fillCount) {
            const PumpResult read = read_next_block(transfer);
            if (read == Pump::sent) {
                show_upload(transfer, true);
            }
            if (read != Pump::wait) {
                return read;
            }
        }
        // A block sent in part goes on from its first byte not sent, without reading the file again.
        const int sent = SendChunk(
            transfer.dataSocket,
            reinterpret_cast<const char*>(transfer.pump.buffer->bytes) + transfer.pump.upload.sentOfBlock,
            static_cast<int>(transfer.pump.buffer->fillCount - transfer.pump.upload.sentOfBlock));
        if (sent <= 0) {
            show_upload(transfer, sent < 0);
            return sent == 0 ? Pump::wait : Pump::failed;
        }
        transfer.pump.upload.sentOfBlock += static_cast<uint32_t>(sent);
        transfer.pump.upload.handed += sent;
    }
}

int SendChunk(SOCKET socket, const char* buffer, int length) {
    const int sent = socketApi.send(socket, buffer, length, 0);
    if (sent != SOCKET_ERROR) {
        return sent;
    }
    return IsLostConnectionError(socketApi.WSAGetLastError()) ? -1 : 0;
}
