// The start of an entry's download or upload once the connection is up, and the choice of wire
// protocol.
#pragma once

#include "entry/transfer.h"

// 0 or a positive value when the pump is armed or the request is sent, negative on failure.
int StartDownload(Transfer& transfer);
int StartUpload(Transfer& transfer);
