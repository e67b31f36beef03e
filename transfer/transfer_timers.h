// The timers of a transfer, handed to the transfer they belong to.
#pragma once

#include "platform/types.h"

// WM_TIMER of the main window: a login script's WAITSTRING time-out, the stall watch and the speed
// limit's pause go to their transfer; other timers are passed over.
void OnTransferTimer(HWND window, UINT id);
