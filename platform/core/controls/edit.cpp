// Edit fields: the text is the window text. The limit stops the user's typing only; WM_SETTEXT
// puts in any text, as on the original platform.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/controls/control_common.h"
#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"

namespace {

EditModel* edit_model(HWND hwnd) {
    return control_model<EditModel>(hwnd);
}

int text_length(HWND hwnd) {
    const Window* window = find_window(hwnd);
    return window ? static_cast<int>(window->text.size()) : 0;
}

// Keeps 0 <= start <= end <= text length. In a text of 5 characters, 9 and 2 are clamped to 5 and
// 2, then swapped to 2 and 5. An unchanged selection causes no repaint.
void set_selection(HWND hwnd, EditModel& model, int start, int end) {
    const int length = text_length(hwnd);
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end) {
        std::swap(start, end);
    }
    if (start == model.selectionStart && end == model.selectionEnd) {
        return;
    }
    model.selectionStart = start;
    model.selectionEnd = end;
    invalidate(hwnd);
}

// The 16-bit form: both ends in lParam. A start of -1 takes the selection away (the caret stays at
// its end); an end of -1 reaches the end of the text.
LRESULT set_sel(HWND hwnd, EditModel& model, LPARAM lParam) {
    // The halves are unsigned 16-bit values, so -1 arrives as 0xFFFF and has to be tested in that
    // form.
    const WORD start = LOWORD(static_cast<uintptr_t>(lParam));
    const WORD end = HIWORD(static_cast<uintptr_t>(lParam));
    if (start == 0xFFFF) {
        set_selection(hwnd, model, model.selectionEnd, model.selectionEnd);
    } else {
        set_selection(hwnd, model, start, end == 0xFFFF ? text_length(hwnd) : end);
    }
    return TRUE;
}

LRESULT set_text(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The default handling stores the text first. The selection then goes back to the start, since
    // the old offsets could lie past the end of a shorter text. The model is looked up again after
    // the call.
    const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
    if (EditModel* model = edit_model(hwnd)) {
        set_selection(hwnd, *model, 0, 0);
    }
    return result;
}

}  // namespace

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Window* window = find_window(hwnd);
        if (!window) {
            return -1;
        }
        window->control = std::make_unique<EditModel>();
        return 0;
    }
    EditModel* model = edit_model(hwnd);
    if (!model) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case EM_LIMITTEXT:
            // Only stored, for edit_user_type to apply; the present text stays as it is, even if
            // longer.
            model->textLimit = text_limit_from(wParam);
            return 0;
        case EM_GETSEL:
            // Start in the low word and end in the high word: a selection from 2 to 5 gives
            // 0x00050002.
            return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(model->selectionStart),
                                                 static_cast<unsigned>(model->selectionEnd)));
        case EM_SETSEL:
            return set_sel(hwnd, *model, lParam);
        case WM_SETTEXT:
            return set_text(hwnd, message, wParam, lParam);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void edit_user_type(HWND hwnd, const char* text) {
    EditModel* model = edit_model(hwnd);
    if (!model || !IsWindowEnabled(hwnd)) {
        return;
    }
    const std::string typed = typed_text(text, model->textLimit);
    if (find_window(hwnd)->text == typed) {
        return;
    }
    // Going through WM_SETTEXT instead would run set_text, which moves the caret to the start.
    set_text_quietly(hwnd, typed);
    const int end = static_cast<int>(typed.size());
    // Has to follow the text change, because set_selection clamps to the length of the text now in
    // the window. The parent is told last, when text and caret agree.
    set_selection(hwnd, *model, end, end);
    notify_parent(hwnd, EN_CHANGE);
}

void edit_user_select(HWND hwnd, int start, int end) {
    EditModel* model = edit_model(hwnd);
    if (!model) {
        return;
    }
    set_selection(hwnd, *model, start, end);
}

std::string edit_display_text(HWND hwnd) {
    const Window* window = find_window(hwnd);
    if (!window) {
        return std::string();
    }
    // The mask is as long as the text, so selection offsets fit both; the stored text is not
    // changed.
    return (window->style & ES_PASSWORD) ? std::string(window->text.size(), '*') : window->text;
}
