// The commands that start a run or its next entry, and the mode switch.
#pragma once

#include "platform/types.h"
#include "resources/ids.h"
#include "settings/transfer_mode.h"

// Handles 2000, 2001, 2003 and 2112; false for any other command.
bool OnRunCommand(UINT command);

void StartRun(int mode);
void StartNextEntry();
void SwitchMode(int mode);
// The mode list's own selection change: SwitchMode without setting the list's selection.
void ApplyMode(int mode);
// MODE_RECEIVE or MODE_SEND: which list is shown and which way a run transfers.
int CurrentMode();
// Sets the mode alone, leaving the list and the mode controls as they are.
void SetMode(int mode);
UINT NextEntryCommand();  // 2001 in receive mode, 2112 in send mode
