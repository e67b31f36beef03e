// From the resolved host to a started transfer, and the end of a transfer or a run.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"
#include "platform/types.h"

// The notifications find their transfer by task handle, socket or serial; one for a transfer that
// has gone finds none and is dropped.
void OnHostFound(WPARAM task, LPARAM reply);
void ConnectResolvedHost(Transfer& transfer);
void OnControlEvent(WPARAM socket, LPARAM event);
void OnDataEvent(WPARAM socket, LPARAM event);
// The connected step: the login script, the tunnel, the login and the start of the transfer. Go
// on, or what the first step that stopped made of the entry.
StepResult AfterConnect(Transfer& transfer);
// UM_TRANSFER_DONE: wParam a TransferResult, lParam the serial of the transfer it is about.
void OnTransferDone(WPARAM code, LPARAM serial);
// The run went through its passes: the window stays with its last status, the summary and "OK".
void ShowRunEnd();
// Closes the run's window, at once, and lets the transfer's sockets and blocks go.
void EndRun();
