// The progress window of a run: the figures of the transfer in progress, a status line, a
// percentage bar, and one button that cancels the transfer, or closes the window once the run is
// done. It is modeless and owned by the main window; it follows the run and its transfers as their
// report.
#pragma once

#include "platform/types.h"
#include "resources/dialogs/progress_ids.h"

// Palette-relative blue: the drawing layer reads the colour part and shows pure blue.
constexpr COLORREF PROGRESS_BAR_COLOR = 0x02FF0000;

// From now on runs and their transfers report to the window: it opens with each run.
void ShowRunsInProgressWindow();
// The run's window, or none while no run is open or the run is not shown in it.
HWND ProgressWindow();
