// The run's own walk over the list: where it stands, whether it takes every entry or only the
// selected ones, how many repeat passes it has made, and the transfers it owns. Only the run reads
// it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "entry/transfer.h"
#include "entry/transfer_report.h"
#include "settings/transfer_mode.h"

struct RunState {
    int16_t mode = MODE_RECEIVE;  // the list shown and the direction of the run
    int32_t walkIndex = 0;        // where the walk looks for the next entry
    int32_t entryCount = 0;
    int16_t walkAll = 0;
    int16_t cycleCount = 0;
    // From Send or Receive until the run's end; closing the sockets mid-entry does not end it.
    int16_t busy = 0;
    // Counts the entries taken: each transfer's identity.
    uint16_t entrySerial = 0;
    // What an entry taken again at the same list position (a redirect, a retry asked for whole)
    // keeps from its last transfer.
    struct Carried {
        int16_t redirectCount = 0;
        int16_t checkWholeSize = 0;
    } carried;
    // Open from the run's start until it is closed; working until its entry work ends or is
    // cancelled.
    int16_t open = 0;
    int16_t working = 0;
    // Whoever follows the run and its transfers: the progress window or the batch front-end, as
    // app/ wires it (FollowTransfers).
    RunReport* report = &UnfollowedRunReport();
    TransferReport* transferReport = &UnfollowedTransferReport();
    // The running transfers (transfer/running_transfers.h).
    std::vector<std::shared_ptr<Transfer>> transfers;
};

extern RunState run;

// True between the start of a run and its opening, when its front-end shows it: the time the wait
// cursor stays up.
bool RunIsStarting();

inline bool RunIsOpen() {
    return run.open != 0;
}
inline bool RunIsWorking() {
    return run.working != 0;
}
