// Contents for transfer tests: random bytes from a fixed seed, so a misplaced or repeated block shows
// and a failure repeats.
#pragma once

#include <random>
#include <string>

inline std::string random_bytes(size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}
