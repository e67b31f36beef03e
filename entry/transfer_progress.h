// The figures of the transfer in progress, computed here and reported through transferState.report.
#pragma once

#include "entry/transfer_report.h"
#include "platform/types.h"

// From transferState; percentDone is kept there, since the entry's outcome depends on it.
TransferFigures TakeFigures();

// The figures alone: the status line keeps what it says.
void UpdateFigures();
// The status "Receiving" (mode 0) or "Sending", then the figures.
void UpdateProgress(int mode);
// UpdateProgress for the data pumps: at most every PROGRESS_UPDATE_INTERVAL, since showing the
// figures for every block costs more than the block. The pumps call UpdateProgress at the end.
constexpr DWORD PROGRESS_UPDATE_INTERVAL = 100;
void UpdateProgressPaced(int mode);
