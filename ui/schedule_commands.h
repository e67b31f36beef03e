// Runs started at a time of day: the Receive Later and Send Later commands, and the two schedule
// timers of the main window that start the run when the local time reaches its minute.
#pragma once

#include "platform/types.h"
#include "resources/ids.h"
#include "transfer/schedule.h"

constexpr UINT SCHEDULE_TIMER_INTERVAL = 100;  // milliseconds

// One mode's part of `schedule`, with the timer that watches it and the command that starts it.
struct ScheduledRun {
    uint16_t& hour;
    uint16_t& minute;
    int16_t& scheduled;
    UINT timer;    // TIMER_RECEIVE_LATER or TIMER_SEND_LATER
    UINT command;  // CMD_RECEIVE or CMD_SEND
};
ScheduledRun ScheduledRunFor(int mode);

// Refused with a beep while a run is open; otherwise switch to the command's mode and run the
// "datetime" dialog, starting the mode's timer when it scheduled a time.
void OnReceiveLater();
void OnSendLater();

// WM_TIMER of the main window; identifiers other than the two schedule timers are left alone.
void OnScheduleTimer(UINT id);
