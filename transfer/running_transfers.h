// The transfers the run owns, and how a notification finds the one it belongs to. A run has one
// transfer at a time today; the lookups are written for several.
#pragma once

#include <memory>

#include "entry/transfer.h"
#include "platform/types.h"

// A new transfer for the entry the walk takes, with the next serial; the one before is let go (a
// step still inside it keeps it alive through its KeepTransfer).
Transfer& BeginTransfer();
// The run's transfer, the last one begun; null before the first and after the run.
Transfer* CurrentTransfer();
// Keeps `transfer` alive for the length of a step whose message loop may let the run go on.
std::shared_ptr<Transfer> KeepTransfer(const Transfer& transfer);
// Lets every transfer go, at the run's end and at shutdown.
void EndTransfers();
// From now on the transfers report to `report`, those running included.
void FollowTransfers(TransferReport* report);

// The transfer whose control, data or listen socket `socket` is; null for none (0 is no socket).
Transfer* TransferForSocket(SOCKET socket);
// The transfer whose host lookup `task` is; null for none.
Transfer* TransferForTask(HANDLE task);
// The transfer made for the entry with `serial` while it still runs; null once it has ended.
Transfer* TransferForSerial(uint16_t serial);
// The transfer a timer of the transfer timers belongs to; with one transfer at a time, the
// running one.
Transfer* TransferForTimer(UINT id);
