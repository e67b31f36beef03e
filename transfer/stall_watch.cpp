#include "transfer/stall_watch.h"

#include "entry/entry_outcome.h"
#include "entry/progress_window.h"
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

// The later of the entry's start and the last byte moved, on a tick count that wraps.
DWORD quiet_since() {
    const DWORD activity = socket_activity_tick();
    return static_cast<int32_t>(activity - watchStart) > 0 ? activity : watchStart;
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
        SetTimer(mainWindow, TIMER_STALL, CHECK_PERIOD, nullptr);
    }
}

void OnStallTimer() {
    if (transferState.entryIndex < 0 || !ProgressWindow() || transferState.cancelRequested) {
        stop_watch();
        return;
    }
    const DWORD limit = static_cast<DWORD>(settings.StallTimeout) * MILLISECONDS_PER_SECOND;
    if (GetTickCount() - quiet_since() < limit) {
        return;
    }
    stop_watch();
    // The waits give up when they see the flag; a transfer that waits for a notification ends
    // with the outcome posted here.
    transferState.stalled = 1;
    SetProgressStatus("Timed out");
    if (transferState.lookupTask) {
        socketApi.WSACancelAsyncRequest(transferState.lookupTask);
        transferState.lookupTask = 0;
    }
    const bool connected = transferState.connected != 0;
    PostOutcome(EntryOutcome{connected ? Outcome::failed : Outcome::connectFailed,
                             connected ? STATUS_LOST_CONNECTION : STATUS_CONNECT_FAILED});
}
