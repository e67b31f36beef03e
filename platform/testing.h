// Hooks for tests: start every test from an empty platform.
#pragma once

// Destroys every window, forgets posted messages, timers and non-system classes, and resets the
// scripted user.
void platform_reset_for_test();

int live_proc_instances();
