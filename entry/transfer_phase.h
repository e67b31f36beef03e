// Where a transfer stands. The phase only moves forward, through SetPhase alone, and `ended` is
// final: every wait of a step gives up once it sees that, and notifications for the transfer are
// dropped.
#pragma once

#include "entry/transfer.h"

// Moves the transfer on to `next`; false, and the phase kept, for a move back or out of `ended`.
bool SetPhase(Transfer& transfer, Phase next);

// From the connect's success to the end: the control connection is there to read and write.
bool ControlConnected(const Transfer& transfer);
bool TransferEnded(const Transfer& transfer);

// The entry's end has been posted already (a stall, a Cancel): the step that returns says nothing.
bool EndPosted(const Transfer& transfer);
