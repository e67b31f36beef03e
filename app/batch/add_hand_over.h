// `quorbel --headless add URL...` while a window works on the program directory: the URLs go to
// that window, as those of a later `quorbel URL` start do.
#pragma once

#include <optional>
#include <string>

#include "app/batch/command_line.h"

// The exit status once the window has the URLs, or once one of them was refused; nothing when the
// batch run is to start by itself: a command other than `add`, no other program on the directory,
// or no window listening there (then its start says that the directory is in use).
std::optional<int> HandAddsToRunningWindow(const CommandLine& line);

void PrintRefusedUrl(const std::string& url);
