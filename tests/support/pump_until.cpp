#include "tests/support/pump_until.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr uint64_t WAIT_SLICE_MS = 10;

}  // namespace

bool pump_until(const std::function<bool()>& done, int milliseconds, bool* quitSeen) {
    const uint64_t limit = monotonic_milliseconds() + static_cast<uint64_t>(std::max(milliseconds, 0));
    MSG msg;
    while (!done()) {
        const uint64_t now = monotonic_milliseconds();
        if (now >= limit) {
            return false;
        }
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            wait_for_input(static_cast<int>(std::min(limit - now, WAIT_SLICE_MS)));
        } else if (msg.message == WM_QUIT) {
            if (quitSeen) {
                *quitSeen = true;
            }
        } else {
            DispatchMessage(&msg);
        }
    }
    return true;
}
