// What a WAITSTRING of a login script has seen so far, searched for the awaited text.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t MATCH_WINDOW_SIZE = 256;

struct MatchWindow {
    std::string awaited;  // upper case
    std::string seen;     // upper case, at most MATCH_WINDOW_SIZE characters
};
