// How a dialog refuses what the user typed into one of its fields.
#pragma once

#include "platform/types.h"

// Beeps, says `fault` in a message box owned by the dialog, and puts the caret in the field with
// its text selected, so the user types the right value over the wrong one.
void RefuseField(HWND dialog, int field, const char* fault);
