// The one bounded wait of the tests that run the program's queue on their own thread.
#pragma once

#include <functional>

// Dispatches messages until `done` holds or `milliseconds` pass; true when it holds. Input is awaited
// in short slices, because `done` may look at a socket or a file that no message covers. WM_QUIT is
// taken off the queue and noted in `quitSeen`, not dispatched.
bool pump_until(const std::function<bool()>& done, int milliseconds = 5000, bool* quitSeen = nullptr);
