#include "entry/progress_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "entry/transfer_state.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"
#include "settings/transfer_mode.h"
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

// The status line's own words for what went wrong, which a reason found later completes.
constexpr std::array<std::string_view, 10> FAILURE_TEXTS{
    "Failed to connect", "Unknown site",     "Lost connection",          "Script failed", "File open error",
    "File read error",   "File write error", "Proxy refused the tunnel", "Timed out",     "Checksum mismatch",
};

ProgressControls controls;
FARPROC procInstance = nullptr;
DWORD lastUpdate = 0;  // tick count of the last UpdateProgress
HWND progressWindow = nullptr;
bool progressOpen = false;
// A second OK before the window has gone would close the next run's window.
bool closeRequested = false;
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
    progressOpen = true;
    closeRequested = false;
    transferState.fileSize = 0;
    transferState.paintedPercent = 0;
    transferState.cancelRequested = 0;
    keep_controls(dialog);
    SetWindowText(controls.status, "Waiting...");
    transferState.startPosition = transferState.bytePosition;
    SetWindowText(controls.fileSize, "Unknown");
}

void post_result(TransferResult result) {
    PostMessage(mainWindow, UM_TRANSFER_DONE, result, 0);
}

// The button, or Close on the system menu: cancels the transfer while one runs, else ends the run.
void press_button() {
    scriptRunning = 0;
    if (!progressOpen) {
        if (!closeRequested) {
            closeRequested = true;
            post_result(TR_CLOSE);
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

BOOL draw_item(const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlID != IDC_PROGRESS_BAR) {
        return FALSE;
    }
    // Uses the percentage last painted, so uncovering the window does not move the bar between two
    // updates.
    PaintPercentBar(item->hDC, transferState.paintedPercent);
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

// Draws straight onto the control instead of waiting for a WM_DRAWITEM; without a bar or a device
// context nothing is drawn.
void paint_bar_now(uint16_t percent) {
    HDC dc = controls.bar ? GetDC(controls.bar) : nullptr;
    if (dc) {
        PaintPercentBar(dc, percent);
        ReleaseDC(controls.bar, dc);
    }
}

}  // namespace

void OpenProgressWindow(int mode) {
    if (progressWindow) {
        return;
    }
    transferState.cancelRequested = 0;
    // Set before CreateDialog, which runs WM_INITDIALOG, and with it init_dialog, before it
    // returns.
    openingMode = mode;
    procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(RECEIVEDLGFUNC), appInstance);
    HWND window = CreateDialog(appInstance, "XFRDLG", mainWindow, reinterpret_cast<DLGPROC>(procInstance));
    if (!window) {
        FreeProcInstance(procInstance);
        procInstance = nullptr;
        // init_dialog may have filled the handles in before the creation failed.
        controls = ProgressControls{};
        return;
    }
    progressWindow = window;
    ShowWindow(window, SW_SHOW);
}

HWND ProgressWindow() {
    return progressWindow;
}

bool ProgressOpen() {
    return progressOpen;
}

void SetProgressOpen(bool open) {
    progressOpen = open;
}

void CloseProgressWindow() {
    if (progressWindow) {
        // The window goes before its procedure instance, since destroying it still sends messages
        // to that procedure.
        DestroyWindow(progressWindow);
        progressWindow = nullptr;
    }
    if (procInstance) {
        FreeProcInstance(procInstance);
        procInstance = nullptr;
    }
    controls = ProgressControls{};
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
            press_button();
            return TRUE;
        case WM_CLOSE:
            press_button();
            return FALSE;
        default:
            return FALSE;
    }
}

void UpdateProgressPaced(int mode) {
    // The unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x54 is
    // still 100, so the update is due.
    if (GetTickCount() - lastUpdate >= PROGRESS_UPDATE_INTERVAL) {
        UpdateProgress(mode);
    }
}

void UpdateProgress(int mode) {
    // Direct calls restart the interval as well, so a paced call right after one does not paint
    // again.
    lastUpdate = GetTickCount();
    TransferState& state = transferState;
    set_number_text(controls.byteCount, state.bytePosition);
    const DWORD elapsed = GetTickCount() - state.startTime;
    set_duration_text(controls.elapsed, elapsed);
    SetWindowText(controls.status, mode == MODE_SEND ? "Sending" : "Receiving");
    const DWORD rate = TransferRate(state.bytePosition, state.startPosition, elapsed);
    DWORD remaining = 0;
    if (RemainingTime(state.fileSize, state.bytePosition, rate, &remaining)) {
        set_duration_text(controls.remaining, remaining);
    }
    set_number_text(controls.rate, static_cast<long>(rate));
    state.percentDone = PercentDone(state.bytePosition, state.fileSize, state.percentDone);
    paint_bar_now(state.percentDone);
    state.paintedPercent = state.percentDone;
}

// Splits the bar into two rectangles that meet at the same pixel: at 45 percent of a bar 200
// pixels wide, blue covers 0 to 90 and the rest 90 to 200. Both start from 0, as barRect serves
// only for its width and height.
void PaintPercentBar(HDC dc, uint16_t percent) {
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
    // The brush that was selected in the device context before serves as the background.
    FillRect(dc, &rest, previous);
    // A brush has to be out of the device context before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(blue);
    // While the size is unknown the percentage means nothing, so the text control is left as it
    // is.
    if (transferState.fileSize != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d %%", percent);
        SetWindowText(controls.percentText, text);
    }
}

void SetProgressFileName(const char* text) {
    SetWindowText(controls.fileName, text);
}

void SetProgressSummary(const char* text) {
    SetWindowText(controls.summary, text);
}

void SetProgressStatus(const char* text) {
    SetWindowText(controls.status, text);
}

void SetProgressFailureReason(const std::string& reason) {
    char shown[256] = "";
    GetWindowText(controls.status, shown, sizeof shown);
    const bool ownWords = std::find(FAILURE_TEXTS.begin(), FAILURE_TEXTS.end(), shown) != FAILURE_TEXTS.end();
    SetProgressStatus(ownWords && reason != shown ? (std::string(shown) + ": " + reason).c_str()
                                                  : reason.c_str());
}

void SetProgressFileSize(const char* text) {
    SetWindowText(controls.fileSize, text);
}

void SetProgressButtonText(const char* text) {
    SetWindowText(controls.button, text);
}
