#include "script/script_wait.h"

#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "script/script_match.h"
#include "script/script_run.h"

namespace {

bool still_wanted(Transfer& transfer) {
    return transfer.script.waiting && transfer.script.running && !transfer.cancelRequested &&
           !TransferEnded(transfer);
}

// Reads what the connection holds now, a byte at a time so that nothing after the match is taken
// from the next reader. -16 when the connection is lost, else 0.
int read_available(Transfer& transfer) {
    char byte = 0;
    while (transfer.script.waiting) {
        const Stepped<int> got = ReadControlBytes(transfer, &byte, 1);
        if (!got.ok()) {
            return LOST_CONNECTION;
        }
        if (got.value == 0) {
            return 0;
        }
        if (MatchByte(transfer.script.match, byte)) {
            transfer.script.waiting = false;
        }
    }
    return 0;
}

int end_wait(Transfer& transfer, int result) {
    KillTimer(transfer.script.waitWindow, TIMER_SCRIPT_TIMEOUT);
    transfer.script.waiting = false;
    return result;
}

}  // namespace

int WaitForString(Transfer& transfer, HWND window, const std::string& awaited, int timeoutSeconds) {
    transfer.script.waitWindow = window;
    transfer.script.waiting = true;
    transfer.script.timedOut = false;
    StartMatch(transfer.script.match, awaited);
    SetTimer(window, TIMER_SCRIPT_TIMEOUT, static_cast<UINT>(timeoutSeconds) * 1000, nullptr);
    const AnswerWait answer(transfer);
    while (still_wanted(transfer)) {
        if (read_available(transfer) < 0 || !ControlConnected(transfer) || TransferEnded(transfer)) {
            return end_wait(transfer, -1);
        }
        if (!transfer.script.waiting) {
            break;
        }
        PumpOneMessage(transfer);
        if (transfer.script.timedOut) {
            end_wait(transfer, -1);
            MessageBeep(0);
            MessageBox(window, "No matching string found", nullptr, MB_TASKMODAL | MB_ICONEXCLAMATION);
            return -1;
        }
    }
    const bool arrived = !transfer.script.waiting;
    end_wait(transfer, 0);
    return arrived && transfer.script.running && !transfer.cancelRequested ? 0 : -1;
}

void OnScriptTimer(Transfer* transfer, HWND window, UINT id) {
    if (id != TIMER_SCRIPT_TIMEOUT) {
        return;
    }
    KillTimer(window, TIMER_SCRIPT_TIMEOUT);
    if (transfer && transfer->script.waiting && window == transfer->script.waitWindow) {
        transfer->script.timedOut = true;
    }
}
