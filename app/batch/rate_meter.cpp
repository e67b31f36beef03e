#include "app/batch/rate_meter.h"

namespace {

constexpr uint32_t WINDOW_MS = 3000;
constexpr uint32_t LEAST_SPAN_MS = 500;

}  // namespace

void RateMeter::add(uint32_t tick, int64_t bytes) {
    if (!started_) {
        first_ = Sample{tick, bytes};
        started_ = true;
    }
    recent_.push_back(Sample{tick, bytes});
    // Unsigned differences keep working across the clock's wrap.
    while (recent_.size() > 2 && tick - recent_[1].tick >= WINDOW_MS) {
        recent_.pop_front();
    }
}

int64_t RateMeter::per_second(const Sample& from, const Sample& to) {
    const uint32_t span = to.tick - from.tick;
    if (span == 0 || to.bytes <= from.bytes) {
        return 0;
    }
    return (to.bytes - from.bytes) * 1000 / static_cast<int64_t>(span);
}

int64_t RateMeter::current() const {
    if (recent_.size() < 2 || recent_.back().tick - recent_.front().tick < LEAST_SPAN_MS) {
        return 0;
    }
    return per_second(recent_.front(), recent_.back());
}

int64_t RateMeter::average() const {
    return recent_.empty() ? 0 : per_second(first_, recent_.back());
}

void RateMeter::reset() {
    recent_.clear();
    started_ = false;
}
