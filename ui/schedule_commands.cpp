#include "ui/schedule_commands.h"
#include "transfer/run.h"

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "transfer/run_commands.h"
#include "ui/later_dialog.h"
#include "ui/schedule_display.h"
#include "windows/main_windows.h"

Schedule schedule;

namespace {

void schedule_later(int mode) {
    if (RunIsOpen()) {
        MessageBeep(0);
        return;
    }
    if (CurrentMode() != mode) {
        SwitchMode(mode);
    }
    if (SendMessage(queueList, LB_GETCOUNT, 0, 0) < 1) {
        MessageBox(mainWindow, "No item in the listbox to schedule", "Message",
                   MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    if (ShowLaterDialog() == 1) {
        SetTimer(mainWindow, ScheduledRunFor(mode).timer, SCHEDULE_TIMER_INTERVAL, nullptr);
    }
}

}  // namespace

// The first three members refer into `schedule` itself, so OnScheduleTimer can clear the flag
// there through a const ScheduledRun.
ScheduledRun ScheduledRunFor(int mode) {
    if (mode == MODE_SEND) {
        return {schedule.sendHour, schedule.sendMinute, schedule.sendScheduled, TIMER_SEND_LATER, CMD_SEND};
    }
    return {schedule.receiveHour, schedule.receiveMinute, schedule.receiveScheduled, TIMER_RECEIVE_LATER,
            CMD_RECEIVE};
}

void OnReceiveLater() {
    schedule_later(MODE_RECEIVE);
}

void OnSendLater() {
    schedule_later(MODE_SEND);
}

void OnScheduleTimer(UINT id) {
    if (id != TIMER_RECEIVE_LATER && id != TIMER_SEND_LATER) {
        return;
    }
    const ScheduledRun run = ScheduledRunFor(id == TIMER_SEND_LATER ? MODE_SEND : MODE_RECEIVE);
    const LocalTime now = GetLocalTime();
    // A run still open holds the start back for as long as the minute lasts; after that the same
    // time comes round again the next day.
    if (now.hour != run.hour || now.minute != run.minute || RunIsOpen()) {
        return;
    }
    PostMessage(mainWindow, WM_COMMAND, run.command, 0);
    KillTimer(mainWindow, id);
    run.scheduled = 0;
    ShowScheduledRuns();
}
