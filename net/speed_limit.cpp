/*
 * Compares the time the bytes should have taken at the limit with the time they took.
 */
#include "net/speed_limit.h"

uint32_t SpeedLimitDelay(int64_t bytes, uint64_t elapsed, int32_t kibPerSecond) {
    if (kibPerSecond <= 0 || bytes <= 0) {
        return 0;
    }
    // 1048576 bytes at 512 KiB/s are due after 2000 ms; with 1500 elapsed, the wait is 500.
    const int64_t due = bytes * 1000 / (static_cast<int64_t>(kibPerSecond) * 1024);
    return due > static_cast<int64_t>(elapsed) ? static_cast<uint32_t>(due - static_cast<int64_t>(elapsed))
                                               : 0;
}
