// The stall time-out of the entry in progress: when no byte has moved on its connections for
// StallTimeout seconds (0: never), or a header or reply awaited that long is still not complete, it
// fails as a lost connection and the walk goes on, so that a silent or trickling server holds
// neither the run nor the entries after it. The speed limit's own pauses do not count.
#pragma once

#include "entry/transfer.h"
#include "platform/types.h"

// Within the transfer's timers 1 to 28, so that the end of every connected transfer stops it too.
constexpr UINT TIMER_STALL = 26;

// At the start of each entry: the clock starts from now.
void StartStallWatch(Transfer& transfer);
// WM_TIMER with TIMER_STALL, for the transfer the timer belongs to.
void OnStallTimer(Transfer& transfer);
