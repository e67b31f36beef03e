// Invalid regions and device contexts of windows. Painting is retained: a window's DC draws into
// its backing store (platform/gdi), which stays as drawn until painted over.
#include "platform/backend.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/gdi/gdi_window.h"

namespace {

HDC client_dc(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return gdi_window_dc(hwnd, client.right, client.bottom);
}

}  // namespace

// The rectangle is ignored: a window is either wholly invalid or wholly valid.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    Window* window = find_window(hwnd);
    if (!window) {
        return FALSE;
    }
    window->invalid = true;
    // A request to erase sticks until the next paint; a later call with erase FALSE does not
    // withdraw it.
    window->eraseBackground = window->eraseBackground || erase;
    backend().window_invalidated(hwnd);
    // Children are covered by their parent's update region unless the parent clips them.
    if (!(window->style & WS_CLIPCHILDREN)) {
        for (HWND child : window->children) {
            InvalidateRect(child, nullptr, erase);
        }
    }
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    Window* window = find_window(hwnd);
    if (!window) {
        return FALSE;
    }
    window->invalid = false;
    window->eraseBackground = false;
    return TRUE;
}

void UpdateWindow(HWND hwnd) {
    Window* window = find_window(hwnd);
    if (window && window->invalid && IsWindowVisible(hwnd)) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        // Validates even if the handler never called BeginPaint; otherwise the window would stay
        // invalid and be painted again and again.
        ValidateRect(hwnd, nullptr);
    }
}

// Marks the window valid before any drawing, so an InvalidateRect made while painting survives and
// leads to another WM_PAINT.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* window = find_window(hwnd);
    if (!window || !paint) {
        return nullptr;
    }
    // Must be read before the flag is cleared below.
    const bool erase = window->eraseBackground;
    window->invalid = false;
    window->eraseBackground = false;
    HDC dc = client_dc(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    paint->hdc = dc;
    paint->rcPaint = client;
    // The result is inverted: a handler that erased returns nonzero, which makes fErase FALSE.
    paint->fErase = erase ? !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) : FALSE;
    return dc;
}

// The backend hears of the new contents only here or in ReleaseDC, so each BeginPaint needs its
// EndPaint.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) {
        gdi_release_window_dc(paint->hdc);
        backend().window_painted(hwnd);
    }
    return TRUE;
}

// A null window stands for the screen, sized as the work area; a handle that is no window gives
// nullptr.
HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        const RECT screen = screen_work_area();
        return gdi_window_dc(nullptr, screen.right - screen.left, screen.bottom - screen.top);  // the screen
    }
    return IsWindow(hwnd) ? client_dc(hwnd) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
    if (!dc) {
        return 0;
    }
    gdi_release_window_dc(dc);
    if (hwnd) {
        backend().window_painted(hwnd);
    }
    return 1;
}

void forget_window_painting(HWND hwnd) {
    gdi_forget_window(hwnd);
}
