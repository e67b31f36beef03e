#include "transfer/run_phase.h"

#include "entry/entry_outcome.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "transfer/run.h"
#include "transfer/running_transfers.h"
#include "windows/main_windows.h"

namespace {

// A second OK before the run has closed would close the next run.
bool closeRequested = false;

// The run's transfer stops at its next wait, and the run ends.
void cancel_run() {
    Transfer* current = CurrentTransfer();
    if (!current) {
        PostMessage(mainWindow, UM_TRANSFER_DONE, TR_CANCELLED, 0);
        return;
    }
    current->script.running = 0;
    // A second press before the run has ended would report the cancel twice.
    if (current->cancelRequested) {
        return;
    }
    current->cancelRequested = 1;
    PostOutcome(*current, EntryOutcome{Outcome::cancelled});
}

void set_working(bool working) {
    run.working = working ? 1 : 0;
    if (Transfer* current = CurrentTransfer()) {
        current->pairedFf = working;
    }
}

}  // namespace

void OpenRun() {
    if (RunIsOpen()) {
        return;
    }
    run.open = 1;
    set_working(true);
    closeRequested = false;
    run.report->opened(run.mode);
}

void StopRunWork(const std::string& summary) {
    set_working(false);
    run.report->ended(summary);
}

void CloseRun() {
    run.open = 0;
    set_working(false);
    run.report->closed();
}

void PressRunButton() {
    if (!RunIsWorking()) {
        if (Transfer* current = CurrentTransfer()) {
            current->script.running = 0;
        }
        if (!closeRequested) {
            closeRequested = true;
            PostMessage(mainWindow, UM_TRANSFER_DONE, TR_CLOSE, 0);
        }
        return;
    }
    cancel_run();
}
