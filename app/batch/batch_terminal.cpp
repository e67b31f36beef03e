#include "app/batch/batch_terminal.h"

#include "app/batch/terminal_text.h"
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
    terminal_print(TerminalText(text) + "\n");
}

void PrintErrorLine(const std::string& text) {
    clear_progress();
    terminal_error(TerminalText(text) + "\n");
}

bool AskPasswordOnTerminal(const std::string& host, std::string& password) {
    return terminal_read_secret(TerminalText("Enter your password for " + host + ": "), password);
}

int AskPassphraseOnTerminal(const std::string& keyFile, std::string& passphrase) {
    if (!terminal_reads_from_terminal()) {
        return 0;
    }
    return terminal_read_secret(TerminalText("Enter the passphrase for " + keyFile + ": "), passphrase) ? 1
                                                                                                        : 0;
}

void PrintProgress(const std::string& text) {
    if (!terminal().interactive) {
        return;
    }
    const size_t room = static_cast<size_t>(terminal().width - 1);
    std::string line = TerminalText(text).substr(0, room);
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
