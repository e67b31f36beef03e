// What the batch front-end prints: whole lines on standard output and standard error, and on a
// terminal one progress line that is redrawn in place and cleared before any other line.
#pragma once

#include <string>

enum class Verbosity { quiet, normal, verbose };

// Whether standard output is a terminal, and its width, as last found.
void OpenBatchTerminal();
bool BatchTerminalIsInteractive();
int BatchTerminalWidth();

void PrintLine(const std::string& text);       // standard output
void PrintErrorLine(const std::string& text);  // standard error
// The password question of a URL with a user and no password; false when nobody answers.
bool AskPasswordOnTerminal(const std::string& host, std::string& password);
// A key file's passphrase, asked only when standard input is a terminal: 1 with the answer, else 0.
int AskPassphraseOnTerminal(const std::string& keyFile, std::string& passphrase);
// Redraws the progress line; nothing when standard output is no terminal.
void PrintProgress(const std::string& text);
// Leaves the progress line as it was last drawn and goes on below it.
void EndProgress();
