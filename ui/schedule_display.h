// The right end of the status line: the times of the scheduled runs, so that the main window
// shows a run is waiting even when the schedule dialog is long closed.
#pragma once

#include <string>

#include "platform/types.h"

// "Receive at 23:00", "Send at 07:15", both side by side, or "" when nothing is scheduled.
std::string ScheduledRunsText();
// Draws the text against the right edge of a status line `width` pixels wide.
void DrawScheduledRuns(HDC dc, int width);
// The status line draws the schedule anew after it changed.
void ShowScheduledRuns();
