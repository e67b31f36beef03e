/*
 * Computes a transfer's figures from its positions and start tick and hands them to its report.
 */
#include "entry/transfer_progress.h"

#include "entry/progress_figures.h"
#include "platform/kernel/kernel.h"
#include "settings/transfer_mode.h"

TransferFigures TakeFigures(Transfer& state) {
    TransferFigures figures;
    figures.bytes = state.bytePosition;
    figures.fileSize = state.fileSize;
    figures.elapsed = GetTickCount() - state.startTime;
    figures.rate = TransferRate(state.bytePosition, state.startPosition, figures.elapsed);
    DWORD remaining = 0;
    if (RemainingTime(state.fileSize, state.bytePosition, figures.rate, &remaining)) {
        figures.remaining = remaining;
    }
    // The previous percentage goes in as well, and the result is stored for the next call.
    state.percentDone = PercentDone(state.bytePosition, state.fileSize, state.percentDone);
    figures.percent = state.percentDone;
    return figures;
}

void UpdateFigures(Transfer& transfer) {
    // Stamped here, so that an unpaced report also delays the next paced one.
    transfer.figuresReportedAt = GetTickCount();
    transfer.report->figures(TakeFigures(transfer));
}

void UpdateProgress(Transfer& transfer, int mode) {
    transfer.report->status(mode == MODE_SEND ? "Sending" : "Receiving");
    UpdateFigures(transfer);
}

void UpdateProgressPaced(Transfer& transfer, int mode) {
    // Unsigned subtraction keeps the interval right when the tick count wraps to 0.
    if (GetTickCount() - transfer.figuresReportedAt >= PROGRESS_UPDATE_INTERVAL) {
        UpdateProgress(transfer, mode);
    }
}
