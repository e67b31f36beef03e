#include "app/window_geometry.h"

#include <climits>
#include <string>

#include "app/drop_window.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "windows/screen_scale.h"

namespace {

constexpr int ABSENT = INT_MIN;
// Smaller than this the window shows nothing useful: such a value is no size the user chose.
constexpr int SMALLEST_WIDTH = 100;
constexpr int SMALLEST_HEIGHT = 60;

int profile_int(const char* key) {
    return GetProfileInt(PROFILE_SECTION, key, ABSENT);
}

void write_int(const char* key, int value) {
    WriteProfileString(PROFILE_SECTION, key, std::to_string(value).c_str());
}

}  // namespace

bool RememberedWindowRect(RECT* rect) {
    const int left = profile_int("WindowLeft");
    const int top = profile_int("WindowTop");
    const int width = profile_int("WindowWidth");
    const int height = profile_int("WindowHeight");
    if (left == ABSENT || top == ABSENT || width < SMALLEST_WIDTH || height < SMALLEST_HEIGHT) {
        return false;
    }
    // The size is kept in pixels of 96 dots per inch, so that it looks the same on a denser screen.
    const RECT remembered{left, top, left + ScreenPixels(width), top + ScreenPixels(height)};
    // A screen that has gone since (a second monitor unplugged) would put the window out of reach.
    if (!MonitorFromRect(&remembered, MONITOR_DEFAULTTONULL)) {
        return false;
    }
    *rect = remembered;
    return true;
}

// The drop window and a maximized window are not the place the user gave the normal window.
void RememberWindowRect(HWND hwnd) {
    if (IsDropWindow() || IsZoomed(hwnd) || IsIconic(hwnd)) {
        return;
    }
    RECT rect;
    GetWindowRect(hwnd, &rect);
    write_int("WindowLeft", rect.left);
    write_int("WindowTop", rect.top);
    write_int("WindowWidth", StandardPixels(rect.right - rect.left));
    write_int("WindowHeight", StandardPixels(rect.bottom - rect.top));
}
