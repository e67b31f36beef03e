// Plays the proxy login script on the freshly connected control connection, before the FTP login
// or the HTTP request.
#pragma once

#include <cstdint>

#include "entry/transfer.h"
#include "platform/types.h"

// Runs the script of the transfer's protocol from the program directory (Settings.InstallPrefix) on
// the control connection, with `window` (the main window) owning its timers and messages.
// 1 when an EXIT line was reached; -1 when the file ended without one (after "No exit found"), so the
// transfer goes on without a dialogue; 0 when the script failed or was cancelled.
int RunLoginScript(Transfer& transfer, HWND window);
