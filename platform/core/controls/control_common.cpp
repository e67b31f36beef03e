/*
 * Gives the standard controls their shared steps: asking for a repaint, passing texts out,
 * limiting typed text, and owner drawing through WM_DRAWITEM to the parent. Texts set here go
 * straight into the window, so no window procedure sees them.
 */
#include "platform/core/controls/control_common.h"

#include <algorithm>
#include <cstring>

#include "platform/core/controls/control_models.h"
#include "platform/core/user.h"

void invalidate(HWND control) {
    InvalidateRect(control, nullptr, TRUE);
}

void set_text_quietly(HWND control, const std::string& text) {
    Window* window = find_window(control);
    if (!window || window->text == text) {
        return;
    }
    window->text = text;
    invalidate(control);
}

int copy_text_out(const std::string& text, LPARAM buffer) {
    if (buffer == 0) {
        return -1;
    }
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

std::string typed_text(const char* text, int limit) {
    std::string typed = text ? text : "";
    if (typed.size() > static_cast<size_t>(limit)) {
        typed.resize(static_cast<size_t>(limit));
    }
    return typed;
}

int text_limit_from(WPARAM requested) {
    if (requested == 0) {
        return LARGEST_TEXT_LIMIT;
    }
    // The minimum comes before the narrowing cast, so a huge request becomes 65535 and not a
    // negative limit.
    return static_cast<int>(std::min<WPARAM>(requested, LARGEST_TEXT_LIMIT));
}

void send_draw_item(HWND control, DRAWITEMSTRUCT& item) {
    SendMessage(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void draw_item_now(HWND control, DRAWITEMSTRUCT item) {
    // The DC is valid only until the parent's handler returns.
    item.hDC = GetDC(control);
    send_draw_item(control, item);
    ReleaseDC(control, item.hDC);
}
