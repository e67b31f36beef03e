// Tick count and local time, replaceable by tests; the monotonic clock for timers is not.
#include <chrono>
#include <ctime>

#include "platform/kernel/kernel.h"

namespace {

// While one is empty, the matching getter reads the real clock, so a test can fix the ticks alone.
std::function<DWORD()> testTicks;
std::function<LocalTime()> testLocalTime;

LocalTime wall_clock_time() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

uint64_t monotonic_milliseconds() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

DWORD GetTickCount() {
    // The cast keeps the low 32 bits, so the count starts again at 0 after about 49.7 days.
    return testTicks ? testTicks() : static_cast<DWORD>(monotonic_milliseconds());
}

int64_t GetUtcSeconds() {
    // Reads the system clock even while a test clock is installed.
    return static_cast<int64_t>(std::time(nullptr));
}

DWORD GetCurrentTime() {
    return GetTickCount();
}

LocalTime GetLocalTime() {
    return testLocalTime ? testLocalTime() : wall_clock_time();
}

void set_test_clock(std::function<DWORD()> ticks, std::function<LocalTime()> localTime) {
    testTicks = std::move(ticks);
    testLocalTime = std::move(localTime);
}

void clear_test_clock() {
    set_test_clock(nullptr, nullptr);
}
