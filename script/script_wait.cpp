#include "script/script_wait.h"

#include "entry/transfer_state.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "script/script_match.h"
#include "script/script_run.h"

namespace {

struct WaitState {
    HWND window = nullptr;
    bool waiting = false;
    bool timedOut = false;
    MatchWindow match;
};

WaitState currentWait;

bool still_wanted(TransferState& transfer) {
    return currentWait.waiting && scriptRunning && !transfer.cancelRequested && !transfer.stalled;
}

// Reads what the connection holds now, a byte at a time so that nothing after the match is taken
// from the next reader. -16 when the connection is lost, else 0.
int read_available(TransferState& transfer) {
    char byte = 0;
    while (currentWait.waiting) {
        const int got = ReadControlBytes(transfer, &byte, 1);
        if (got <= 0) {
            return got;
        }
        if (MatchByte(currentWait.match, byte)) {
            currentWait.waiting = false;
        }
    }
    return 0;
}

int end_wait(int result) {
    KillTimer(currentWait.window, TIMER_SCRIPT_TIMEOUT);
    currentWait.waiting = false;
    return result;
}

}  // namespace

int WaitForString(TransferState& transfer, HWND window, const std::string& awaited, int timeoutSeconds) {
    currentWait.window = window;
    currentWait.waiting = true;
    currentWait.timedOut = false;
    StartMatch(currentWait.match, awaited);
    SetTimer(window, TIMER_SCRIPT_TIMEOUT, static_cast<UINT>(timeoutSeconds) * 1000, nullptr);
    const AnswerWait answer(transfer);
    while (still_wanted(transfer)) {
        if (read_available(transfer) < 0 || !transfer.connected || transfer.stalled) {
            return end_wait(-1);
        }
        if (!currentWait.waiting) {
            break;
        }
        PumpOneMessage();
        if (currentWait.timedOut) {
            end_wait(-1);
            MessageBeep(0);
            MessageBox(window, "No matching string found", nullptr, MB_TASKMODAL | MB_ICONEXCLAMATION);
            return -1;
        }
    }
    const bool arrived = !currentWait.waiting;
    end_wait(0);
    return arrived && scriptRunning && !transfer.cancelRequested ? 0 : -1;
}

void OnScriptTimer(HWND window, UINT id) {
    if (id != TIMER_SCRIPT_TIMEOUT) {
        return;
    }
    KillTimer(window, TIMER_SCRIPT_TIMEOUT);
    if (currentWait.waiting && window == currentWait.window) {
        currentWait.timedOut = true;
    }
}
