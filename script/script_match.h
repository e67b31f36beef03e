// The matcher of WAITSTRING: the printable characters received during one wait, searched for the
// awaited text without regard to case.
#pragma once

#include <string>

#include "entry/match_window.h"

// Empties the window and sets the text to wait for.
void StartMatch(MatchWindow& match, const std::string& awaited);

// Takes one received byte; true when the awaited text has now arrived. Control characters and DEL
// are passed over, so a text that holds one is never found.
bool MatchByte(MatchWindow& match, char byte);
