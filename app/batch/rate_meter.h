// The current rate of a transfer, from the byte counts it showed over the last few seconds.
#pragma once

#include <cstdint>
#include <deque>

class RateMeter {
  public:
    // `bytes` as shown at `tick` (milliseconds, a clock that wraps at 2^32).
    void add(uint32_t tick, int64_t bytes);
    // Bytes per second over the recent samples; 0 until they span half a second.
    int64_t current() const;
    // Bytes per second since the first sample; 0 when no time has passed.
    int64_t average() const;
    void reset();

  private:
    struct Sample {
        uint32_t tick;
        int64_t bytes;
    };
    static int64_t per_second(const Sample& from, const Sample& to);

    std::deque<Sample> recent_;
    Sample first_{};
    bool started_ = false;
};
