// Outside programs (help viewer, file opener) started for the program, without a shell.
#pragma once

#include <string>
#include <vector>

bool start_program(const std::vector<std::string>& argv);
// Collects the programs that ended, so none stays behind as a zombie.
void reap_programs();
