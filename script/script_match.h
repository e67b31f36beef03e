// The matcher of WAITSTRING: the printable characters received during one wait, searched for the
// awaited text without regard to case.
#pragma once

#include <string>

constexpr size_t MATCH_WINDOW_SIZE = 256;

struct MatchWindow {
    std::string awaited;  // upper case
    std::string seen;     // upper case, at most MATCH_WINDOW_SIZE characters
};

// Empties the window and sets the text to wait for.
void StartMatch(MatchWindow& match, const std::string& awaited);

// Takes one received byte; true when the awaited text has now arrived. Control characters and DEL
// are passed over, so a text that holds one is never found.
bool MatchByte(MatchWindow& match, char byte);
