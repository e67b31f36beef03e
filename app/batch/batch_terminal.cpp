#include "app/batch/batch_terminal.h"

#include "platform/headless/terminal.h"

namespace {

struct Terminal {
    bool interactive = false;
    int width = 80;
    bool progressShown = false;
};

Terminal& terminal() {
    static Terminal state;
    return state;
}

// Control characters from servers or lists would move the cursor or retitle the window.
std::string shown(const std::string& text) {
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string safe;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if ((code < 0x20 && c != '\t') || code == 0x7F) {
            safe += "\\x";
            safe += HEX_DIGITS[code >> 4];
            safe += HEX_DIGITS[code & 0x0F];
        } else {
            safe += c;
        }
    }
    return safe;
}

void clear_progress() {
    if (terminal().progressShown) {
        terminal_print("\r" + std::string(static_cast<size_t>(BatchTerminalWidth() - 1), ' ') + "\r");
        terminal().progressShown = false;
    }
}

}  // namespace

void OpenBatchTerminal() {
    terminal().interactive = terminal_is_interactive();
    terminal().width = terminal().interactive ? terminal_width() : 80;
    terminal().progressShown = false;
}

bool BatchTerminalIsInteractive() {
    return terminal().interactive;
}

int BatchTerminalWidth() {
    if (terminal().interactive) {
        terminal().width = terminal_width();  // the window may have been resized
    }
    return terminal().width;
}

void PrintLine(const std::string& text) {
    clear_progress();
    terminal_print(shown(text) + "\n");
}

void PrintErrorLine(const std::string& text) {
    clear_progress();
    terminal_error(shown(text) + "\n");
}

bool AskPasswordOnTerminal(const std::string& host, std::string& password) {
    return terminal_read_secret(shown("Enter your password for " + host + ": "), password);
}

void PrintProgress(const std::string& text) {
    if (!terminal().interactive) {
        return;
    }
    const size_t room = static_cast<size_t>(terminal().width - 1);
    std::string line = shown(text).substr(0, room);
    line.resize(room, ' ');
    terminal_print("\r" + line);
    terminal().progressShown = true;
}

void EndProgress() {
    if (terminal().progressShown) {
        terminal_print("\n");
        terminal().progressShown = false;
    }
}
