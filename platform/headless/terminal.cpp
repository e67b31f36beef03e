/*
 * Writes text to the standard streams, tells whether they are terminals and how wide the output
 * is, and reads a line without echo; prompts go to stderr, so redirected output stays free of
 * them.
 */
#include "platform/headless/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

bool terminal_reads_from_terminal() {
    return isatty(STDIN_FILENO) != 0;
}

int terminal_width() {
    winsize size{};
    // A terminal may report 0 columns when its size is unknown, so COLUMNS is tried next, then 80.
    // Text that is not a number, such as "abc", reads as 0 and also gives 80.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    const char* columns = std::getenv("COLUMNS");
    const int fromEnvironment = columns ? std::atoi(columns) : 0;
    return fromEnvironment > 0 ? fromEnvironment : 80;
}

bool terminal_read_secret(const std::string& prompt, std::string& answer) {
    terminal_error(prompt);
    const bool tty = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (tty && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    answer.clear();
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
        if (c != '\r') {
            answer += static_cast<char>(c);
        }
    }
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed, so the cursor is moved to a new line here.
        terminal_error("\n");
    }
    // An empty line counts as an answer; false means that input ended before any character was
    // kept.
    return c != EOF || !answer.empty();
}
