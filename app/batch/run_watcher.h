// Runs a list on the headless backend for the batch front-end: the program's own run, watched from
// outside the way a user watches the progress window, with "OK" pressed when it shows "Done".
#pragma once

// Starts the run of `mode` with the program's own command and dispatches until it has ended.
void WatchRun(int mode);
