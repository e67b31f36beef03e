// The figures of a transfer, computed here and reported through its report.
#pragma once

#include "entry/transfer.h"
#include "entry/transfer_report.h"
#include "platform/types.h"

// From the transfer; percentDone is kept there, since the entry's outcome depends on it.
TransferFigures TakeFigures(Transfer& transfer);

// The figures alone: the status line keeps what it says.
void UpdateFigures(Transfer& transfer);
// The status "Receiving" (mode 0) or "Sending", then the figures.
void UpdateProgress(Transfer& transfer, int mode);
// UpdateProgress for the data pumps: at most every PROGRESS_UPDATE_INTERVAL, since showing the
// figures for every block costs more than the block. The pumps call UpdateProgress at the end.
constexpr DWORD PROGRESS_UPDATE_INTERVAL = 100;
void UpdateProgressPaced(Transfer& transfer, int mode);
