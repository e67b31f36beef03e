// Dialog item helpers, message boxes and beeps.
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/core/user.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest number, "-2147483648", takes 12 characters with its terminator. The same bits
    // give different texts: 0xFFFFFFFF is "-1" when signed and "4294967295" when not.
    char text[16];
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemText(dialog, id, text);
}

// Blanks around the number are allowed; anything else in the text makes it untranslated.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first so that every early return reports failure; the returned 0 alone looks the
    // same as a field that holds zero.
    if (translated) {
        *translated = FALSE;
    }
    HWND item = GetDlgItem(dialog, id);
    std::string text(static_cast<size_t>(GetWindowTextLength(item)) + 1, '\0');
    GetWindowText(item, text.data(), static_cast<int>(text.size()));
    const char* p = text.c_str();
    while (is_blank(*p)) {
        ++p;
    }
    // The sign must stand directly before the digits. In an unsigned read a minus is not skipped,
    // so it fails the digit test below, as a plus does in either kind.
    const bool negative = isSigned && *p == '-';
    p += negative ? 1 : 0;
    if (*p < '0' || *p > '9') {
        return 0;
    }
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Checked after each digit, so a long number stops here before the 64-bit value can
        // overflow. The signed limit is one above the largest int to let -2147483648 through; the
        // test after the loop refuses 2147483648 without a minus.
        if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) {
            return 0;
        }
    }
    while (is_blank(*p)) {
        ++p;
    }
    if (*p != '\0' || (isSigned && !negative && value > 0x7FFFFFFFull)) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    // Negated in 64 bits, where 2147483648 still fits. A result of -5 is returned as 0xFFFFFFFB,
    // which the caller casts back to int.
    return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    // The group is every id from first to last, so the ids must be consecutive. A check outside
    // that range clears all the buttons.
    for (int id = first; id <= last; ++id) {
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    return backend().message_box(owner, text ? text : "", caption ? caption : "Error", flags);
}

void MessageBeep(UINT type) {
    backend().beep(type);
}
