// WAITSTRING: reads the control connection until the proxy has sent the awaited text, bounded by
// timer 6 of the window that runs the script.
#pragma once

#include <string>

#include "entry/transfer.h"
#include "platform/types.h"

// 0 when the awaited text arrived; -1 after "No matching string found" when `timeoutSeconds` have
// passed, and -1 without a message on Cancel or when the connection is gone. The bytes after the
// match stay in the control connection's buffer for the next reader.
int WaitForString(Transfer& transfer, HWND window, const std::string& awaited, int timeoutSeconds);

// For the window procedure of the window that runs the script (the main window), on WM_TIMER: timer
// 6 ends the wait in progress of `transfer`, and is stopped when no wait is left to take it.
void OnScriptTimer(Transfer* transfer, HWND window, UINT id);
