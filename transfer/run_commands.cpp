/*
 * Holds the run's state and turns the receive, send and next-entry commands into steps of the walk
 * over the list. StartRun puts the list in the wanted mode, resets the walk and takes the first
 * entry; a later next-entry command reaches StartNextEntry through OnRunCommand. The mode in
 * run.mode ties these together: it picks the queue that is loaded and the command that asks for
 * the next entry.
 */
#include "transfer/run_commands.h"
#include "transfer/run.h"

#include "entry/local_names.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/queue_file.h"
#include "transfer/connection_events.h"
#include "transfer/entry_ends.h"
#include "transfer/running_transfers.h"
#include "windows/main_windows.h"

RunState run;

bool RunIsStarting() {
    return run.busy == 1 && RunIsWorking() == 0;
}

namespace {

int list_count() {
    return static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
}

// A nonzero lookupTask marks a host lookup still in progress; with no transfer at all the answer
// is false.
bool looking_up() {
    const Transfer* transfer = CurrentTransfer();
    return transfer && transfer->lookupTask;
}

}  // namespace

int CurrentMode() {
    return run.mode;
}

// Whatever is not MODE_SEND becomes MODE_RECEIVE, so the mode set here is one of the two.
void SetMode(int mode) {
    run.mode = static_cast<int16_t>(mode == MODE_SEND ? MODE_SEND : MODE_RECEIVE);
}

UINT NextEntryCommand() {
    return run.mode == MODE_RECEIVE ? CMD_NEXT_RECEIVE : CMD_NEXT_SEND;
}

// The mode is set before the list is emptied and refilled, because LoadQueue is given run.mode.
// The button takes the new mode's command as its control id, so its next press starts a run in
// that direction.
void ApplyMode(int mode) {
    const bool send = mode == MODE_SEND;
    SetMode(mode);
    SetWindowLong(modeButton, GWL_ID, send ? CMD_SEND : CMD_RECEIVE);
    InvalidateRect(modeButton, nullptr, TRUE);
    SendMessage(queueList, LB_RESETCONTENT, 0, 0);
    LoadQueue(run.mode);
    DragAcceptFiles(mainWindow, send ? TRUE : FALSE);
}

// CB_SETCURSEL sends no selection-change notification, so ApplyMode is not entered a second time.
void SwitchMode(int mode) {
    ApplyMode(mode);
    SendMessage(modeList, CB_SETCURSEL, static_cast<WPARAM>(run.mode), 0);
}

void StartRun(int mode) {
    // The last run's window may still show its summary: a new run takes its place.
    if (RunIsOpen() && !RunIsWorking()) {
        EndRun();
    }
    if (RunIsOpen()) {
        MessageBeep(0);
        return;
    }
    if (run.mode != mode) {
        SwitchMode(mode);
    }
    run.walkIndex = 0;
    run.cycleCount = 0;
    run.carried = RunState::Carried{};
    // LB_GETCOUNT gives LB_ERR (-1) on failure, which the test below treats like an empty list.
    run.entryCount = static_cast<int32_t>(list_count());
    if (run.entryCount < 1) {
        const char* text = mode == MODE_RECEIVE
                               ? "Nothing to receive. Add URL from your browser to the listbox"
                               : "Nothing to send. Add files from your file manager to the listbox";
        MessageBox(mainWindow, text, "Message", MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    // Nothing selected means the whole list: a count of 0 gives walkAll 1, a count of 3 gives 0.
    run.walkAll = SendMessage(queueList, LB_GETSELCOUNT, 0, 0) == 0 ? 1 : 0;
    ForgetDownloadIndex();
    StartRunTally(mode);
    EnableWindow(modeList, FALSE);
    run.busy = 1;
    HoldAppendedFiles(true);  // the log, the download index and the record of finished entries
    StartNextEntry();
}

bool OnRunCommand(UINT command) {
    switch (command) {
        case CMD_RECEIVE:
            StartRun(MODE_RECEIVE);
            return true;
        case CMD_SEND:
            StartRun(MODE_SEND);
            return true;
        case CMD_NEXT_RECEIVE:
        case CMD_NEXT_SEND:
            // A next-entry command that arrives after its run ended, or while the entry before is
            // still being looked up, would start a second walk.
            if (RunIsOpen() && !looking_up()) {
                StartNextEntry();
            }
            return true;
        default:
            return false;
    }
}
