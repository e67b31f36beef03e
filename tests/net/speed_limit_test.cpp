// The pause a transfer under the speed limit takes.
#include <gtest/gtest.h>

#include "net/speed_limit.h"

namespace {

TEST(SpeedLimit, holds_back_exactly_as_long_as_the_bytes_are_ahead_of_the_limit) {
    const struct {
        int64_t bytes;
        uint64_t elapsed;
        int32_t limit;
        uint32_t delay;
    } cases[] = {
        {1024 * 1024, 0, 0, 0},         // no limit
        {1024 * 100, 0, 100, 1000},     // a second's worth moved at once
        {1024 * 100, 400, 100, 600},    // ... of which 400 ms have passed
        {1024 * 100, 1000, 100, 0},     // on schedule
        {1024 * 100, 5000, 100, 0},     // behind: no pause, and no credit taken back either
        {0, 0, 100, 0},                 // nothing moved yet
        {3LL << 30, 0, 1, 3145728000},  // beyond 32 bits of bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpeedLimitDelay(c.bytes, c.elapsed, c.limit), c.delay) << c.bytes << " in " << c.elapsed;
    }
}

}  // namespace
