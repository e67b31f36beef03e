#include "transfer/stall_watch.h"

#include "entry/entry_outcome.h"
#include "entry/transfer_state.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/winsock/winsock.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

namespace {

constexpr UINT CHECK_PERIOD = 1000;
constexpr DWORD MILLISECONDS_PER_SECOND = 1000;

DWORD watchStart = 0;

// Ticks wrap: the later of two is the one a signed difference puts ahead.
DWORD later(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b) > 0 ? a : b;
}

// Negative while `tick` lies ahead, as the end of a hold does.
int64_t elapsed_since(DWORD tick) {
    return static_cast<int32_t>(GetTickCount() - tick);
}

// The latest of the entry's start, the last byte moved and the end of the speed limit's hold.
DWORD quiet_since() {
    return later(later(socket_activity_tick(), watchStart), transferState.heldBackUntil);
}

// A header or reply that trickles counts from when it was awaited, not from its last byte.
bool answer_overdue(int64_t limit) {
    return transferState.answerWaits > 0 &&
           elapsed_since(later(transferState.answerSince, watchStart)) >= limit;
}

void stop_watch() {
    KillTimer(mainWindow, TIMER_STALL);
}

}  // namespace

void StartStallWatch() {
    transferState.stalled = 0;
    stop_watch();
    if (settings.StallTimeout > 0) {
        watchStart = GetTickCount();
        transferState.heldBackUntil = watchStart;
        SetTimer(mainWindow, TIMER_STALL, CHECK_PERIOD, nullptr);
    }
}

void OnStallTimer() {
    if (transferState.entryIndex < 0 || !RunIsOpen() || transferState.cancelRequested) {
        stop_watch();
        return;
    }
    if (transferState.askingUser != 0) {
        return;  // waiting for the user is no stall
    }
    const int64_t limit = static_cast<int64_t>(settings.StallTimeout) * MILLISECONDS_PER_SECOND;
    if (elapsed_since(quiet_since()) < limit && !answer_overdue(limit)) {
        return;
    }
    stop_watch();
    // The waits give up when they see the flag; a transfer that waits for a notification ends
    // with the outcome posted here.
    transferState.stalled = 1;
    transferState.report->status("Timed out");
    if (transferState.lookupTask) {
        socketApi.WSACancelAsyncRequest(transferState.lookupTask);
        transferState.lookupTask = 0;
    }
    const bool connected = transferState.connected != 0;
    PostOutcome(EntryOutcome{connected ? Outcome::failed : Outcome::connectFailed,
                             connected ? STATUS_LOST_CONNECTION : STATUS_CONNECT_FAILED});
}
