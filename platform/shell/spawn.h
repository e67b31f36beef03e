// Starting an outside program without a shell, shared by the shell functions and the display backend.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0], looked up in PATH, with its standard input on /dev/null. With `outputFd` >= 0 its
// standard output goes there and its errors to /dev/null; otherwise it keeps ours.
bool spawn_program(const std::vector<std::string>& argv, int outputFd, pid_t& child);
