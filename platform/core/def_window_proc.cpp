// Default handling of the messages a window procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/backend.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/gdi/gdi.h"

namespace {

// Copies at most size - 1 bytes and adds the terminator, which the returned length leaves out:
// "Hello" with a size of 4 gives "Hel" and 3. The early return for size 0 also keeps size - 1 from
// wrapping round.
LRESULT copy_text(const std::string& text, WPARAM size, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) {
        return 0;
    }
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The window must exist, which DefWindowProc has checked. A result of 0 tells the sender that
// nothing was erased, because the class has no brush.
LRESULT erase_background(HWND hwnd, HDC dc) {
    Window* window = find_window(hwnd);
    HBRUSH brush = window->windowClass->background;
    if (!brush) {
        return 0;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT system_command(HWND hwnd, WPARAM command) {
    // The low four bits of a system command are reserved for the system, so they are masked off
    // before comparing.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            // Sent as a message so that the window's own procedure can ask or refuse before
            // anything is destroyed.
            return SendMessage(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = find_window(hwnd);
    if (!window) {
        return 0;
    }
    switch (message) {
        case WM_SETTEXT:
            window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            InvalidateRect(hwnd, nullptr, TRUE);
            backend().text_changed(hwnd, window->text.c_str());
            return TRUE;
        case WM_GETTEXT:
            return copy_text(window->text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        // Even with nothing to draw, the pair is needed to mark the window as painted; otherwise
        // WM_PAINT would keep coming.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return erase_background(hwnd, reinterpret_cast<HDC>(wParam));
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            return system_command(hwnd, wParam);
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_SETCURSOR:
            // The parent hears of the mouse over its children first, as on the original platform.
            if ((GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd)) {
                // wParam is passed on unchanged, so a parent can still tell which window the mouse
                // is over.
                return SendMessage(GetParent(hwnd), WM_SETCURSOR, wParam, lParam);
            }
            return FALSE;
        case WM_GETMINMAXINFO:
            return 0;
        default:
            return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}
