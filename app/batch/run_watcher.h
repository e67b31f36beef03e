// Runs a list on the headless backend for the batch front-end: the program's own run, followed
// through its report in place of the progress window, and through the list, with the run's button
// pressed once its work is over. Each entry gets a final line, the run a summary on standard error.
#pragma once

#include "app/batch/batch_terminal.h"
#include "platform/headless/scripted_user.h"

// Starts the run of `mode` with the program's own command and dispatches until it has ended.
void WatchRun(int mode, Verbosity verbosity);
// A message box shown during a run: "Bad link" is the end of an entry the walk could not take.
void NoteRunMessageBox(const headless::RecordedMessageBox& box);
