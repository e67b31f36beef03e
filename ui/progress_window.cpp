#include "ui/progress_window.h"

#include <cstdio>
#include <string>

#include "entry/progress_figures.h"
#include "entry/transfer.h"
#include "entry/transfer_report.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"
#include "settings/transfer_mode.h"
#include "transfer/run.h"
#include "transfer/run_phase.h"
#include "transfer/running_transfers.h"
#include "windows/main_windows.h"

namespace {

// Kept when the window opens; all none while there is no window.
struct ProgressControls {
    HWND fileName = nullptr;
    HWND remaining = nullptr;
    HWND status = nullptr;
    HWND byteCount = nullptr;
    HWND elapsed = nullptr;
    HWND fileSize = nullptr;
    HWND rate = nullptr;
    HWND percentText = nullptr;
    HWND bar = nullptr;
    HWND button = nullptr;
    HWND summary = nullptr;
    RECT barRect{0, 0, 0, 0};
};

ProgressControls controls;
FARPROC procInstance = nullptr;
HWND progressWindow = nullptr;
uint16_t paintedPercent = 0;
bool sizeKnown = false;          // the percentage text shows only with a known size
int openingMode = MODE_RECEIVE;  // for the title, set as the dialog initialises

void keep_controls(HWND dialog) {
    controls.fileName = GetDlgItem(dialog, IDC_PROGRESS_FILE_NAME);
    controls.remaining = GetDlgItem(dialog, IDC_PROGRESS_REMAINING);
    controls.status = GetDlgItem(dialog, IDC_PROGRESS_STATUS);
    controls.byteCount = GetDlgItem(dialog, IDC_PROGRESS_BYTE_COUNT);
    controls.elapsed = GetDlgItem(dialog, IDC_PROGRESS_ELAPSED);
    controls.fileSize = GetDlgItem(dialog, IDC_PROGRESS_FILE_SIZE);
    controls.rate = GetDlgItem(dialog, IDC_PROGRESS_RATE);
    controls.percentText = GetDlgItem(dialog, IDC_PROGRESS_PERCENT);
    controls.bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
    controls.button = GetDlgItem(dialog, IDC_PROGRESS_BUTTON);
    controls.summary = GetDlgItem(dialog, IDC_PROGRESS_SUMMARY);
    GetClientRect(controls.bar, &controls.barRect);
}

void init_dialog(HWND dialog) {
    SetWindowText(dialog, openingMode == MODE_SEND ? "Sending..." : "Receiving...");
    paintedPercent = 0;
    sizeKnown = false;
    keep_controls(dialog);
    SetWindowText(controls.status, "Waiting...");
    SetWindowText(controls.fileSize, "Unknown");
}

// Paints the bar on dc at percent, and the percentage text when the size is known.
void paint_percent_bar(HDC dc, uint16_t percent) {
    const int width = controls.barRect.right - controls.barRect.left;
    const int height = controls.barRect.bottom - controls.barRect.top;
    // Computed wide: a 16-bit product would wrap on a bar wider than 327 pixels.
    const int filled = percent * width / 100;
    HBRUSH blue = CreateSolidBrush(PROGRESS_BAR_COLOR);
    HGDIOBJ previous = SelectObject(dc, blue);
    if (percent > 0) {
        const RECT done{0, 0, filled, height};
        FillRect(dc, &done, blue);
    }
    const RECT rest{filled, 0, width, height};
    FillRect(dc, &rest, previous);
    SelectObject(dc, previous);
    DeleteObject(blue);
    if (sizeKnown) {
        char text[16];
        std::snprintf(text, sizeof text, "%d %%", percent);
        SetWindowText(controls.percentText, text);
    }
}

BOOL draw_item(const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlID != IDC_PROGRESS_BAR) {
        return FALSE;
    }
    paint_percent_bar(item->hDC, paintedPercent);
    return TRUE;
}

void set_number_text(HWND control, int64_t value) {
    SetWindowText(control, std::to_string(value).c_str());
}

void set_duration_text(HWND control, DWORD milliseconds) {
    char text[DURATION_TEXT_SIZE];
    FormatDuration(milliseconds, text);
    SetWindowText(control, text);
}

void paint_bar_now(uint16_t percent) {
    HDC dc = controls.bar ? GetDC(controls.bar) : nullptr;
    if (dc) {
        paint_percent_bar(dc, percent);
        ReleaseDC(controls.bar, dc);
    }
}

BOOL RECEIVEDLGFUNC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            init_dialog(dialog);
            return TRUE;
        case WM_DRAWITEM:
            return draw_item(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_COMMAND:
            if (LOWORD(wParam) != IDC_PROGRESS_BUTTON) {
                return FALSE;
            }
            PressRunButton();
            return TRUE;
        case WM_CLOSE:
            PressRunButton();
            return FALSE;
        default:
            return FALSE;
    }
}

void open_window(int mode) {
    if (progressWindow) {
        return;
    }
    openingMode = mode;
    procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(RECEIVEDLGFUNC), appInstance);
    HWND window = CreateDialog(appInstance, "XFRDLG", mainWindow, reinterpret_cast<DLGPROC>(procInstance));
    if (!window) {
        FreeProcInstance(procInstance);
        procInstance = nullptr;
        controls = ProgressControls{};
        return;
    }
    progressWindow = window;
    modelessDialog = window;
    ShowWindow(window, SW_SHOW);
}

// Destroys the window, forgets its control handles and releases its procedure instance.
void close_window() {
    if (progressWindow) {
        DestroyWindow(progressWindow);
        progressWindow = nullptr;
        modelessDialog = nullptr;
    }
    if (procInstance) {
        FreeProcInstance(procInstance);
        procInstance = nullptr;
    }
    controls = ProgressControls{};
}

std::string status_text() {
    char shown[256] = "";
    GetWindowText(controls.status, shown, sizeof shown);
    return shown;
}

class WindowReport final : public TransferReport, public RunReport {
  public:
    void status(const std::string& text) override { SetWindowText(controls.status, text.c_str()); }
    void failureReason(const std::string& reason) override {
        status(StatusWithReason(status_text(), reason));
    }
    void fileName(const std::string& name) override { SetWindowText(controls.fileName, name.c_str()); }
    void fileSize(const std::string& text) override { SetWindowText(controls.fileSize, text.c_str()); }

    void figures(const TransferFigures& figures) override {
        set_number_text(controls.byteCount, figures.bytes);
        set_duration_text(controls.elapsed, figures.elapsed);
        if (figures.remaining) {
            set_duration_text(controls.remaining, *figures.remaining);
        }
        set_number_text(controls.rate, static_cast<long>(figures.rate));
        sizeKnown = figures.fileSize != 0;
        paint_bar_now(figures.percent);
        paintedPercent = figures.percent;
    }

    void exchange(bool, std::string_view) override {}  // the window shows no conversation

    void opened(int mode) override { open_window(mode); }
    void entryTaken(int) override {}  // the window shows the entry by what its transfer reports

    void ended(const std::string& summary) override {
        SetWindowText(controls.button, "OK");
        if (!summary.empty()) {
            SetWindowText(controls.summary, summary.c_str());
        }
    }

    void closed() override { close_window(); }
};

WindowReport windowReport;

}  // namespace

void ShowRunsInProgressWindow() {
    FollowTransfers(&windowReport);
    run.report = &windowReport;
}

HWND ProgressWindow() {
    return progressWindow;
}
