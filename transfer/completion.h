// The end of an entry's data transfer: the outcome recorded in list, queue file and log.
#pragma once

#include "platform/types.h"

// 0 success; any other value a failure.
void CompleteTransfer(int outcome);
void OnDataReceive(LPARAM event);  // UM_DATA_RECV
void OnDataSend(LPARAM event);     // UM_DATA_SEND
