// The batch front-end: a user of the headless backend that issues the program's own commands.
#pragma once

#include "app/batch/command_line.h"

int RunBatch(const CommandLine& line);
