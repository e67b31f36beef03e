// The one-line progress of a transfer on a terminal, made to fit its width.
#pragma once

#include <cstdint>
#include <string>

struct ProgressFigures {
    int64_t done = 0;
    int64_t total = 0;  // 0 when the size is not known
    int64_t rate = 0;   // bytes per second now; 0 while not known yet
};

// "512 B", "1.5 KiB", "286.1 MiB", "2.00 GiB": binary units, three significant digits or so.
std::string ByteUnits(int64_t bytes);
// "00:01:05"; the hours may run past 99.
std::string Duration(int64_t seconds);
// Percentage, bytes so far and total, rate, remaining time and a bar, in `width` columns less one
// (a line filling the last column wraps on some terminals). What does not fit is left out, the bar
// first, then the remaining time, then the rate.
std::string ProgressLine(const ProgressFigures& figures, int width);
