// Program entry: message queue, window class, main window and message loop.
#pragma once

#include "platform/types.h"

// Brings the program up to a shown main window; nullptr with `exitCode` set when it cannot.
HWND StartProgram(HINSTANCE instance, HINSTANCE previous, int showCommand, int* exitCode);
// Runs until WM_QUIT and returns its code.
int RunMessageLoop();
int ProgramEntry(HINSTANCE instance, HINSTANCE previous, int showCommand);
