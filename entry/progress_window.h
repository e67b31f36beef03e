// The progress window of a run: the figures of the transfer in progress, a status line, a
// percentage bar, and one button that cancels the transfer, or closes the window once the run is
// done. It is modeless and owned by the main window.
#pragma once

#include <string>

#include "entry/progress_figures.h"
#include "platform/types.h"

constexpr int IDC_PROGRESS_FILE_NAME = 10;
constexpr int IDC_PROGRESS_REMAINING = 11;
constexpr int IDC_PROGRESS_STATUS = 12;
constexpr int IDC_PROGRESS_BYTE_COUNT = 13;
constexpr int IDC_PROGRESS_ELAPSED = 14;
constexpr int IDC_PROGRESS_FILE_SIZE = 15;
constexpr int IDC_PROGRESS_RATE = 17;
constexpr int IDC_PROGRESS_PERCENT = 18;
constexpr int IDC_PROGRESS_BAR = 19;
constexpr int IDC_PROGRESS_SUMMARY = 20;  // empty until the run's end
constexpr int IDC_PROGRESS_BUTTON = 2;    // IDCANCEL, so Escape presses it too

// Palette-relative blue: the drawing layer reads the colour part and shows pure blue.
constexpr COLORREF PROGRESS_BAR_COLOR = 0x02FF0000;

// Opens the window if there is none; an open window stays as it is.
void OpenProgressWindow(int mode);  // its title names the mode
// The run's window, or none while no run is open.
HWND ProgressWindow();
// True from the window's opening until its entry work ends or is cancelled: the button then closes
// the window instead of cancelling.
bool ProgressOpen();
void SetProgressOpen(bool open);
// Destroys the window, forgets its control handles and releases its procedure instance.
void CloseProgressWindow();

BOOL RECEIVEDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Refreshes the figures from transferState; mode 0 reads "Receiving", 1 "Sending". percentDone is
// computed even when there is no window, since the transfer's outcome depends on it.
void UpdateProgress(int mode);
// UpdateProgress for the data pumps: at most every PROGRESS_UPDATE_INTERVAL, since painting the
// figures for every block costs more than the block. The pumps call UpdateProgress at the end.
constexpr DWORD PROGRESS_UPDATE_INTERVAL = 100;
void UpdateProgressPaced(int mode);
// Paints the bar on dc at percent, and the percentage text when the size is known.
void PaintPercentBar(HDC dc, uint16_t percent);

// The texts other steps of a transfer write; nothing happens while there is no window.
void SetProgressFileName(const char* text);    // control 10
void SetProgressStatus(const char* text);      // control 12
void SetProgressFileSize(const char* text);    // control 15
void SetProgressSummary(const char* text);     // control 20
void SetProgressButtonText(const char* text);  // button 2: "Cancel", "OK" after the run
// Why an entry failed: after the status line's own words for the failure ("Failed to connect:
// connection refused"), or in place of a step on the way ("Receiving").
void SetProgressFailureReason(const std::string& reason);
