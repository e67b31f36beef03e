// The run's transfer for tests that drive steps directly: begun as the walk begins one, so that the
// notifications find it by socket, task or serial.
#pragma once

#include "entry/transfer.h"
#include "transfer/run.h"
#include "transfer/running_transfers.h"

// The run's current transfer, one begun when there is none.
inline Transfer& TestTransfer() {
    Transfer* transfer = CurrentTransfer();
    return transfer ? *transfer : BeginTransfer();
}

// A new transfer in place of the run's last one, which is dropped without closing its sockets: a
// test's socket library may have closed them already, or be gone.
inline Transfer& FreshTestTransfer() {
    run.transfers.clear();
    return BeginTransfer();
}
