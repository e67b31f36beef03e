// The start of an entry's download or upload once the connection is up, and the choice of wire
// protocol.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"

// Go on when the pump is armed or the request is sent (or the entry has ended already), else what
// the start makes of the entry: the file found complete, a redirection, or a failure's first cause.
StepResult StartDownload(Transfer& transfer);
StepResult StartUpload(Transfer& transfer);
