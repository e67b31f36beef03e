// The run's opening, the end of its entry work and its closing, as its front-end follows them
// through run.report; and the one button the run offers.
#pragma once

#include <string>

// Opens the run unless it is open; an open run stays as it is.
void OpenRun();
// The entry work is over: the front-end shows the summary (none after a cancel) and the run waits
// for its button.
void StopRunWork(const std::string& summary);
void CloseRun();
// The run's button, or its window's Close: cancels the transfer while the run works, else closes
// the run, once.
void PressRunButton();
