// A run shown in the progress window, opened as a Receive or Send opens it before its first entry.
#pragma once

#include "entry/transfer.h"
#include "transfer/run_phase.h"
#include "ui/progress_window.h"

inline HWND open_run_in_window() {
    ShowRunsInProgressWindow();
    OpenRun();
    return ProgressWindow();
}
