#include "net/waits.h"

#include "windows/main_windows.h"

#include "entry/entry_outcome.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"

namespace {

// The wait sleeps until a socket, the display, a timer or a posted message needs it: the platform
// wakes it also for input on the sockets that the loops read without FD_READ. The bound only caps
// the cost of input that came while no polling wait watched for it.
constexpr int IDLE_WAIT_MILLISECONDS = 100;
constexpr BYTE PAIRED_BYTE = 0xFF;

void dispatch(MSG& msg) {
    if (modelessDialog && IsDialogMessage(modelessDialog, &msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

// One message step; with nothing queued and `mayWait`, a wait for input instead.
void pump_one_message(bool mayWait) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        dispatch(msg);
    } else if (mayWait) {
        wait_for_input(IDLE_WAIT_MILLISECONDS);
    }
}

// Bytes already received but not yet read: the caller's next read has work without waiting.
bool control_bytes_waiting(const Transfer& transfer) {
    const ControlReceiveBuffer& in = transfer.controlReceive;
    return in.bytes && in.readPosition < in.fillCount;
}

// Refills the block: 1 when bytes came, 0 when none are there now, or -16.
int refill_control_block(Transfer& transfer) {
    ControlReceiveBuffer& in = transfer.controlReceive;
    const int received =
        socketApi.recv(transfer.controlSocket, reinterpret_cast<char*>(in.bytes), in.size, 0);
    if (received == 0) {
        return LOST_CONNECTION;
    }
    if (received < 0) {
        const int error = socketApi.WSAGetLastError();
        return error == WSAEWOULDBLOCK || error == 0 ? 0 : LOST_CONNECTION;
    }
    in.fillCount = static_cast<uint16_t>(received);
    in.readPosition = 0;
    return 1;
}

}  // namespace

// Only a full socket is worth waiting for: FD_WRITE follows WSAEWOULDBLOCK and nothing else, so
// any other error (a time-out, an unreachable host as well as a reset) ends the connection.
bool IsLostConnectionError(int wsaError) {
    return wsaError != WSAEWOULDBLOCK;
}

void PumpOneMessage(const Transfer& transfer) {
    pump_one_message(!control_bytes_waiting(transfer));
}

Stepped<int> ReadControlBytes(Transfer& transfer, char* buffer, int count) {
    ControlReceiveBuffer& in = transfer.controlReceive;
    if (!in.bytes) {
        return {0};
    }
    int delivered = 0;
    while (delivered < count) {
        if (in.readPosition >= in.fillCount) {
            const int refilled = refill_control_block(transfer);
            if (refilled < 0) {
                return {0, StepResult::LostConnection()};
            }
            if (refilled == 0) {
                return {delivered};
            }
        }
        const BYTE byte = in.bytes[in.readPosition++];
        // The proxy's terminal protocol doubles every 0xFF of the data.
        if (byte == PAIRED_BYTE && transfer.pairedFf && in.lastByte == PAIRED_BYTE) {
            in.lastByte = 0;
            continue;
        }
        buffer[delivered++] = static_cast<char>(byte);
        in.lastByte = byte;
    }
    return {delivered};
}

StepResult SendAll(Transfer& transfer, const char* buffer, int length, int flags) {
    while (length > 0 && ControlConnected(transfer)) {
        // A writable socket has work at once; only a wait for FD_WRITE may sleep.
        pump_one_message(!transfer.controlWritable);
        if (transfer.cancelRequested) {
            return StepResult::Cancelled();
        }
        if (TransferEnded(transfer)) {
            return StepResult::LostConnection();
        }
        if (!transfer.controlWritable) {
            continue;
        }
        const int sent = socketApi.send(transfer.controlSocket, buffer, length, flags);
        if (sent == SOCKET_ERROR) {
            if (IsLostConnectionError(socketApi.WSAGetLastError())) {
                return StepResult::LostConnection();
            }
            transfer.controlWritable = false;
            continue;
        }
        buffer += sent;
        length -= sent;
    }
    return StepResult::goOn();
}

AnswerWait::AnswerWait(Transfer& transfer) : transfer_(transfer) {
    if (transfer_.answerWaits++ == 0) {
        transfer_.answerSince = GetTickCount();
    }
}

AnswerWait::~AnswerWait() {
    --transfer_.answerWaits;
}

bool WaitAbandoned(const Transfer& transfer) {
    return transfer.cancelRequested || TransferEnded(transfer) || !ControlConnected(transfer);
}

void TimedWait(Transfer& transfer, HWND window, UINT milliseconds) {
    SetTimer(window, TIMER_TIMED_WAIT, milliseconds, nullptr);
    for (;;) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            wait_for_input(IDLE_WAIT_MILLISECONDS);
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == TIMER_TIMED_WAIT) {
            KillTimer(window, TIMER_TIMED_WAIT);
            return;
        }
        dispatch(msg);
        // The end of the transfer kills timer 18 with the others: its tick would never come.
        if (!ControlConnected(transfer) || transfer.cancelRequested || TransferEnded(transfer)) {
            KillTimer(window, TIMER_TIMED_WAIT);
            return;
        }
    }
}
