// Helpers the standard controls share, and their window procedures.
#pragma once

#include <string>

#include "platform/core/window_internal.h"

LRESULT listbox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT combobox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void invalidate(HWND control);

// Item indices come in wParam, where -1 arrives as the largest unsigned value.
inline int index_from(WPARAM wParam) {
    return static_cast<int>(static_cast<LPARAM>(wParam));
}

// Replaces the window text without WM_SETTEXT (for texts the control derives itself); repaints
// when it changed.
void set_text_quietly(HWND control, const std::string& text);

// Copies text and its terminator into a caller's buffer sized by a length query before; the length,
// or -1 (LB_ERR, CB_ERR) for a missing buffer.
int copy_text_out(const std::string& text, LPARAM buffer);

// What a user's typing leaves of `text` under a control's limit.
std::string typed_text(const char* text, int limit);
int text_limit_from(WPARAM requested);

// Owner drawing: the parent draws the control with the DC in `item` (or one taken here).
void send_draw_item(HWND control, DRAWITEMSTRUCT& item);
void draw_item_now(HWND control, DRAWITEMSTRUCT item);
