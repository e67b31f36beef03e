// The speed limit of a transfer: how long to hold back so that the average stays under the limit.
#pragma once

#include <cstdint>

// Milliseconds to wait before more bytes may move, when `bytes` have moved in `elapsed`
// milliseconds since the transfer began; 0 when they may move now or `kibPerSecond` is 0 (no limit).
uint32_t SpeedLimitDelay(int64_t bytes, uint64_t elapsed, int32_t kibPerSecond);
