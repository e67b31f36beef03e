#include "transfer/run_phase.h"

#include "entry/entry_outcome.h"
#include "entry/transfer_state.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "transfer/run.h"
#include "windows/main_windows.h"

namespace {

// A second OK before the run has closed would close the next run.
bool closeRequested = false;

}  // namespace

void OpenRun() {
    if (RunIsOpen()) {
        return;
    }
    transferState.cancelRequested = 0;
    transferState.fileSize = 0;
    transferState.startPosition = transferState.bytePosition;
    transferState.runOpen = 1;
    transferState.runWorking = 1;
    closeRequested = false;
    run.report->opened(run.mode);
}

void StopRunWork(const std::string& summary) {
    transferState.runWorking = 0;
    run.report->ended(summary);
}

void CloseRun() {
    transferState.runOpen = 0;
    transferState.runWorking = 0;
    run.report->closed();
}

void PressRunButton() {
    scriptRunning = 0;
    if (!RunIsWorking()) {
        if (!closeRequested) {
            closeRequested = true;
            PostMessage(mainWindow, UM_TRANSFER_DONE, TR_CLOSE, 0);
        }
        return;
    }
    // A second press before the run has ended would report the cancel twice.
    if (transferState.cancelRequested) {
        return;
    }
    transferState.cancelRequested = 1;
    PostOutcome(EntryOutcome{Outcome::cancelled});
}
