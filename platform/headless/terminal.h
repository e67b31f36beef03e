// The terminal of the batch front-end.
#pragma once

#include <string>

void terminal_print(const std::string& text);  // standard output
void terminal_error(const std::string& text);  // standard error
bool terminal_is_interactive();                // standard output is a terminal
