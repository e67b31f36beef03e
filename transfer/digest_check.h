// A received file checked against the digest its entry carries: the URL's "#sha256=HEX", else the
// one the server stated.
#pragma once

#include "entry/local_digest.h"
#include "entry/step_result.h"
#include "entry/transfer.h"

// After the file is closed. A match says "sha256 verified" (the algorithm's name) in the status
// line; a mismatch moves the file aside to "NAME.bad" (or "NAME.N.bad" when that is taken), so the
// entry's next pass fetches it whole and nothing that was there is replaced: a checksum mismatch
// with what was found and where the file went.
StepResult CheckReceivedDigest(Transfer& transfer);
