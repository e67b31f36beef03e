// The terminal of the batch front-end.
#pragma once

#include <string>

void terminal_print(const std::string& text);  // standard output
void terminal_error(const std::string& text);  // standard error
bool terminal_is_interactive();                // standard output is a terminal
bool terminal_reads_from_terminal();           // standard input is a terminal
// Columns of the terminal on standard output; $COLUMNS, else 80, when it does not say.
int terminal_width();
// Asks on the terminal and reads one line from standard input, without echo when it is a terminal.
// False at the end of input.
bool terminal_read_secret(const std::string& prompt, std::string& answer);
