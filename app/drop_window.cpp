#include "app/drop_window.h"
#include "transfer/run.h"

#include "app/child_windows.h"
#include "app/main_window.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "queue/queue_file.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/progress_window.h"
#include "ui/toolbar_drawing.h"
#include "windows/screen_scale.h"
#include "windows/ui_resources.h"

namespace {

constexpr int DROP_WINDOW_WIDTH = 100;
constexpr int DROP_WINDOW_HEIGHT = 90;
constexpr UINT DROP_WINDOW_CLASS_STYLE = 0x300B;  // with double clicks
constexpr UINT NORMAL_CLASS_STYLE = 0x3003;
constexpr DWORD DROP_WINDOW_STYLE =
    WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD NORMAL_WINDOW_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr POINT PICTURE_ORIGIN{16, 8};

void set_window_look(HWND hwnd, DWORD style, UINT classStyle, int backgroundBrush) {
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetClassWord(hwnd, GCW_STYLE, classStyle);
    SetClassWord(hwnd, GCW_HBRBACKGROUND, index_from_handle(GetStockObject(backgroundBrush)));
}

void show_children(int command) {
    for (HWND child : childWindows) {
        ShowWindow(child, command);
    }
}

}  // namespace

bool IsDropWindow() {
    return settings.WindowMode == 1;
}

POINT DropWindowSize() {
    return POINT{ScreenPixels(DROP_WINDOW_WIDTH), ScreenPixels(DROP_WINDOW_HEIGHT)};
}

void BecomeDropWindow(HWND hwnd) {
    if (settings.WindowMode != 0) {
        return;
    }
    // Taken first: leaving the maximized state may move the window, and moves of a drop window
    // overwrite the saved place.
    const POINT at = mainWindowState.savedWindowPos;
    settings.WindowMode = 1;
    set_window_look(hwnd, DROP_WINDOW_STYLE, DROP_WINDOW_CLASS_STYLE, LTGRAY_BRUSH);
    // Not SW_SHOW: a maximized window has to leave that state here, or the way back could not
    // maximize it again.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    show_children(SW_HIDE);
    if (ProgressWindow()) {
        ShowWindow(ProgressWindow(), SW_HIDE);
    }
    SetMenu(hwnd, nullptr);
    const POINT size = DropWindowSize();
    MoveWindow(hwnd, at.x, at.y, size.x, size.y, TRUE);
    AppendDropWindowSystemMenu(hwnd);
}

void RestoreNormalWindow(HWND hwnd) {
    if (!IsDropWindow()) {
        return;
    }
    settings.WindowMode = 0;
    set_window_look(hwnd, NORMAL_WINDOW_STYLE, NORMAL_CLASS_STYLE, WHITE_BRUSH);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    show_children(SW_SHOWNORMAL);
    if (!mainWindowState.menu) {
        mainWindowState.menu = LoadMenu(appInstance, "File");
    }
    SetMenu(hwnd, mainWindowState.menu);
    if (ProgressWindow()) {
        ShowWindow(ProgressWindow(), SW_SHOW);
    }
    SendMessage(modeList, CB_SETCURSEL, static_cast<WPARAM>(CurrentMode()), 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    LoadQueue(CurrentMode());
    GetSystemMenu(hwnd, TRUE);
}

void SwitchDropWindowMode(HWND hwnd) {
    if (RunIsOpen()) {
        MessageBox(
            nullptr,
            "You may not switch send<->receive mode when file transfer is in progress. Double click to "
            "view full screen",
            "Message", MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    if (!IsDropWindow()) {
        return;
    }
    // The mode, the mode button's command, file drops and the list, as the mode list switches them.
    ApplyMode(CurrentMode() == MODE_SEND ? MODE_RECEIVE : MODE_SEND);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PaintDropWindow(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    HBITMAP picture =
        CurrentMode() == MODE_SEND ? uiResources.sendBitmap : uiResources.toolbarBitmaps[FILERECEIVE_BITMAP];
    DrawBitmap(dc, picture, ScreenPixels(PICTURE_ORIGIN.x), ScreenPixels(PICTURE_ORIGIN.y));
    EndPaint(hwnd, &paint);
}

void LimitDropWindowSize(MINMAXINFO* info) {
    const POINT size = DropWindowSize();
    info->ptMaxSize = size;
    info->ptMinTrackSize = size;
    info->ptMaxTrackSize = size;
}

// The window's own top-left, not the client origin that WM_MOVE reports: this is where the next
// drop window is placed, and a client origin there would move it by the frame each time.
void KeepDropWindowPosition(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    mainWindowState.savedWindowPos = POINT{rect.left, rect.top};
}
