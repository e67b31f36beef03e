// The controls of "XFRDLG", the progress window of a run.
#pragma once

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
