/*
 * Reads texts by asking for the length, filling a buffer one byte longer for the terminator, and
 * trimming it to what was copied. A missing window or item gives an empty string.
 */
#include "platform/core/text_access.h"

#include <algorithm>

#include "platform/core/user.h"

std::string window_text(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(GetWindowText(hwnd, text.data(), length + 1), 0)));
    return text;
}

std::string dialog_item_text(HWND dialog, int id) {
    return window_text(GetDlgItem(dialog, id));
}

std::string list_box_text(HWND list, int index) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // An error becomes an empty text, and a count above the announced length is cut back to it.
    text.resize(copied < 0 ? 0 : std::min(static_cast<size_t>(copied), static_cast<size_t>(length)));
    return text;
}
