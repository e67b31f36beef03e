// From the resolved host to a started transfer, and the end of a transfer or a run.
#pragma once

#include "platform/types.h"

void OnHostFound(WPARAM task, LPARAM reply);
int ConnectResolvedHost();
void OnControlEvent(WPARAM socket, LPARAM event);
void OnDataEvent(WPARAM socket, LPARAM event);
int AfterConnect();
void OnTransferDone(WPARAM code, LPARAM details);
// The run went through its passes: the window stays with its last status, the summary and "OK".
void ShowRunEnd();
// Closes the run's window, at once.
void EndRun();
