#include "transfer/stall_watch.h"
#include "transfer/run.h"

#include "entry/entry_outcome.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/winsock/winsock.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

namespace {

constexpr UINT CHECK_PERIOD = 1000;
constexpr DWORD MILLISECONDS_PER_SECOND = 1000;

// Ticks wrap: the later of two is the one a signed difference puts ahead.
DWORD later(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b) > 0 ? a : b;
}

// Negative while `tick` lies ahead, as the end of a hold does.
int64_t elapsed_since(DWORD tick) {
    return static_cast<int32_t>(GetTickCount() - tick);
}

// The latest of the entry's start, the last byte moved and the end of the speed limit's hold.
DWORD quiet_since(Transfer& transfer) {
    return later(later(socket_activity_tick(), transfer.watchStart), transfer.heldBackUntil);
}

// A header or reply that trickles counts from when it was awaited, not from its last byte.
bool answer_overdue(Transfer& transfer, int64_t limit) {
    return transfer.answerWaits > 0 &&
           elapsed_since(later(transfer.answerSince, transfer.watchStart)) >= limit;
}

void stop_watch() {
    KillTimer(mainWindow, TIMER_STALL);
}

}  // namespace

void StartStallWatch(Transfer& transfer) {
    stop_watch();
    if (settings.StallTimeout > 0) {
        transfer.watchStart = GetTickCount();
        transfer.heldBackUntil = transfer.watchStart;
        SetTimer(mainWindow, TIMER_STALL, CHECK_PERIOD, nullptr);
    }
}

void OnStallTimer(Transfer& transfer) {
    if (transfer.entryIndex < 0 || !RunIsOpen() || transfer.cancelRequested) {
        stop_watch();
        return;
    }
    if (transfer.askingUser != 0) {
        return;  // waiting for the user is no stall
    }
    const int64_t limit = static_cast<int64_t>(settings.StallTimeout) * MILLISECONDS_PER_SECOND;
    if (elapsed_since(quiet_since(transfer)) < limit && !answer_overdue(transfer, limit)) {
        return;
    }
    stop_watch();
    // The waits give up when they see the transfer ended; a transfer that waits for a
    // notification ends with the outcome posted here.
    const bool connected = ControlConnected(transfer);
    SetPhase(transfer, Phase::ended);
    transfer.report->status("Timed out");
    if (transfer.lookupTask) {
        socketApi.WSACancelAsyncRequest(transfer.lookupTask);
        transfer.lookupTask = 0;
    }
    PostOutcome(transfer, EntryOutcome{connected ? Outcome::failed : Outcome::connectFailed,
                                       connected ? STATUS_LOST_CONNECTION : STATUS_CONNECT_FAILED});
}
