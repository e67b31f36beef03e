// FLTK's keys as the virtual keys the core's controls take.
#pragma once

#include "platform/types.h"

// 0 for a key that no control acts on.
UINT virtual_key(int fltkKey);
bool shift_held();
bool ctrl_held();
