// The normal window's size and place, kept in the profile from one start to the next.
#pragma once

#include "platform/core/messages.h"

// The rectangle written at the last exit, when there is one and it lies on a screen.
bool RememberedWindowRect(RECT* rect);
// Writes WindowLeft, WindowTop, WindowWidth and WindowHeight from the normal window as it is now;
// the place in the screen's pixels, the size in those of a 96 dots-per-inch screen.
void RememberWindowRect(HWND hwnd);
