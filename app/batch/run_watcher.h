// Runs a list on the headless backend for the batch front-end: the program's own run, watched from
// outside the way a user watches the progress window and the list, with "OK" pressed when it shows
// "Done". Each entry gets a final line, the run a summary on standard error.
#pragma once

#include "app/batch/batch_terminal.h"
#include "platform/headless/scripted_user.h"

// Starts the run of `mode` with the program's own command and dispatches until it has ended.
void WatchRun(int mode, Verbosity verbosity);
// A message box shown during a run: "Bad link" is the end of an entry the walk could not take.
void NoteRunMessageBox(const headless::RecordedMessageBox& box);
