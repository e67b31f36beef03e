// The run's own walk over the list: where it stands, whether it takes every entry or only the
// selected ones, and how many repeat passes it has made. Only the run reads it.
#pragma once

#include <cstdint>

struct RunState {
    int16_t walkIndex = 0;  // where the walk looks for the next entry
    int16_t entryCount = 0;
    int16_t walkAll = 0;
    int16_t cycleCount = 0;
};

extern RunState run;
