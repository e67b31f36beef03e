// FLTK's keys as the virtual keys the core's controls take.
#pragma once

#include "platform/types.h"

// 0 for a key that no control acts on.
UINT virtual_key(int fltkKey);
bool shift_held();
bool ctrl_held();
// Ctrl and Shift as they are held now, as the key state of a drop (MK_CONTROL, MK_SHIFT): the
// drag protocol carries no keys, so the pointer's own state is asked.
DWORD drop_key_state();
