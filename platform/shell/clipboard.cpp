// The clipboard: a text the backend keeps current, handed out as a global block that lives until
// the clipboard is closed.
#include <cstring>
#include <optional>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

namespace {

struct ClipboardState {
    std::optional<std::string> text;
    bool open = false;
    HGLOBAL block = nullptr;  // the copy GetClipboardData handed out during this opening
};

ClipboardState& clipboard() {
    static ClipboardState state;
    return state;
}

HGLOBAL copy_to_block(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

}  // namespace

// A paste starts here, so this is where the clipboard's latest text is fetched.
BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT) {
        return FALSE;
    }
    if (!clipboard().open) {
        backend().clipboard_wanted();
    }
    return clipboard().text.has_value();
}

BOOL OpenClipboard(HWND) {
    if (clipboard().open) {
        return FALSE;
    }
    clipboard().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!clipboard().open) {
        return FALSE;
    }
    if (clipboard().block) {
        GlobalFree(clipboard().block);
        clipboard().block = nullptr;
    }
    clipboard().open = false;
    return TRUE;
}

HGLOBAL GetClipboardData(UINT format) {
    if (!clipboard().open || !IsClipboardFormatAvailable(format)) {
        return nullptr;
    }
    if (!clipboard().block) {
        clipboard().block = copy_to_block(*clipboard().text);
    }
    return clipboard().block;
}

BOOL EmptyClipboard() {
    if (!clipboard().open) {
        return FALSE;
    }
    clipboard().text.reset();
    return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
    if (!clipboard().open || format != CF_TEXT || !block) {
        return nullptr;
    }
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) {
        return nullptr;
    }
    const size_t size = GlobalSize(block);
    const void* end = std::memchr(bytes, '\0', size);
    std::string text(bytes, end ? static_cast<const char*>(end) - bytes : size);
    GlobalUnlock(block);
    GlobalFree(block);
    clipboard().text = text;
    backend().clipboard_set(text);
    return block;
}

// A block handed out stays as it was until the clipboard is closed.
void set_clipboard_text_for_backend(std::string text) {
    clipboard().text = std::move(text);
}

void clear_clipboard_for_backend() {
    clipboard().text.reset();
}
