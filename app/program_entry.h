// Program entry: message queue, window class, main window and message loop.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Brings the program up to a shown main window; nullptr with `exitCode` set when it cannot.
HWND StartProgram(HINSTANCE instance, HINSTANCE previous, int showCommand, int* exitCode);
// Runs until WM_QUIT and returns its code.
int RunMessageLoop();
// The window's life: start-up, the command line's URLs, hand-overs from later starts, the loop.
int ProgramEntry(HINSTANCE instance, HINSTANCE previous, int showCommand,
                 const std::vector<std::string>& urls);
