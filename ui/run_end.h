// What the main window says when a run has ended.
#pragma once

// The summary goes to the status line, and to the desktop when the run took long enough for the
// user to have turned to something else.
void OnRunEnded();
