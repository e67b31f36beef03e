// The run's own walk over the list: where it stands, whether it takes every entry or only the
// selected ones, and how many repeat passes it has made. Only the run reads it.
#pragma once

#include <cstdint>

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
    // Whoever follows the run: the progress window or the batch front-end, as app/ wires it.
    RunReport* report = &UnfollowedRunReport();
};

extern RunState run;

// True between the start of a run and its opening, when its front-end shows it: the time the wait
// cursor stays up.
bool RunIsStarting();
