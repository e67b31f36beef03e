/*
 * Offers each timer tick to the script handler first, even with no transfer, then to the stall and
 * speed-limit handlers of the running one.
 */
#include "transfer/transfer_timers.h"

#include <memory>

#include "net/data_pumps.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "script/script_wait.h"
#include "transfer/run.h"
#include "transfer/running_transfers.h"
#include "transfer/stall_watch.h"

void OnTransferTimer(HWND window, UINT id) {
    Transfer* transfer = TransferForTimer(id);
    OnScriptTimer(transfer, window, id);
    if (!transfer) {
        if (id == TIMER_STALL || id == SPEED_LIMIT_TIMER) {
            KillTimer(window, id);  // it outlived its transfer
        }
        return;
    }
    // Held to the end, so the speed-limit handler still has its transfer if the stall handler's
    // work empties the list.
    const std::shared_ptr<Transfer> kept = KeepTransfer(*transfer);
    if (id == TIMER_STALL) {
        OnStallTimer(*transfer);
    }
    OnSpeedLimitTimer(*transfer, id, run.mode);
}
