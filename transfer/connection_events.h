// From the resolved host to a started transfer, and the end of a transfer or a run.
#pragma once

#include "entry/transfer.h"
#include "platform/types.h"

// The notifications find their transfer by task handle, socket or serial; one for a transfer that
// has gone finds none and is dropped.
void OnHostFound(WPARAM task, LPARAM reply);
int ConnectResolvedHost(Transfer& transfer);
void OnControlEvent(WPARAM socket, LPARAM event);
void OnDataEvent(WPARAM socket, LPARAM event);
int AfterConnect(Transfer& transfer);
// UM_TRANSFER_DONE: wParam a TransferResult, lParam the serial of the transfer it is about.
void OnTransferDone(WPARAM code, LPARAM serial);
// The run went through its passes: the window stays with its last status, the summary and "OK".
void ShowRunEnd();
// Closes the run's window, at once, and lets the transfer's sockets and blocks go.
void EndRun();
