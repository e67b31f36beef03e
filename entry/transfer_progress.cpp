#include "entry/transfer_progress.h"

#include "entry/progress_figures.h"
#include "entry/transfer_state.h"
#include "platform/kernel/kernel.h"
#include "settings/transfer_mode.h"

namespace {

DWORD lastUpdate = 0;  // tick count of the last report of the figures

}  // namespace

TransferFigures TakeFigures() {
    TransferState& state = transferState;
    TransferFigures figures;
    figures.bytes = state.bytePosition;
    figures.fileSize = state.fileSize;
    figures.elapsed = GetTickCount() - state.startTime;
    figures.rate = TransferRate(state.bytePosition, state.startPosition, figures.elapsed);
    DWORD remaining = 0;
    if (RemainingTime(state.fileSize, state.bytePosition, figures.rate, &remaining)) {
        figures.remaining = remaining;
    }
    state.percentDone = PercentDone(state.bytePosition, state.fileSize, state.percentDone);
    figures.percent = state.percentDone;
    return figures;
}

void UpdateFigures() {
    lastUpdate = GetTickCount();
    transferState.report->figures(TakeFigures());
}

void UpdateProgress(int mode) {
    transferState.report->status(mode == MODE_SEND ? "Sending" : "Receiving");
    UpdateFigures();
}

void UpdateProgressPaced(int mode) {
    if (GetTickCount() - lastUpdate >= PROGRESS_UPDATE_INTERVAL) {
        UpdateProgress(mode);
    }
}
