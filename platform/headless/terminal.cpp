#include "platform/headless/terminal.h"

#include <unistd.h>

#include <cstdio>

void terminal_print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void terminal_error(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool terminal_is_interactive() {
    return isatty(STDOUT_FILENO) != 0;
}
