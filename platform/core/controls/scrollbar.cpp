// Scroll bars: the program only uses their arrows, as spin buttons beside a field, so a bar keeps
// no range or thumb and a click on an arrow is all there is to report.
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"

void scrollbar_user_click(HWND scrollBar, WORD code) {
    if (!find_window(scrollBar) || !IsWindowEnabled(scrollBar)) {
        return;
    }
    const uint64_t index = index_from_handle(scrollBar);
    const LPARAM lParam = static_cast<LPARAM>((index << 32) | ((index & 0xFFFF) << 16));
    SendMessage(GetParent(scrollBar), WM_VSCROLL, code, lParam);
}
