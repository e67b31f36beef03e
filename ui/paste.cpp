#include "ui/paste.h"

#include <cstring>
#include <string>
#include <string_view>

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/list_extent.h"
#include "queue/queue_line.h"
#include "transfer/run_commands.h"
#include "ui/folder_entries.h"
#include "ui/list_status.h"
#include "ui/listed_url.h"
#include "ui/new_dialog.h"
#include "ui/unsendable_file.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

// The text of the block up to its NUL, never beyond the block; false when it cannot be locked.
bool block_text(HGLOBAL block, std::string& text) {
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) {
        return false;
    }
    const size_t size = GlobalSize(block);
    const void* end = std::memchr(bytes, '\0', size);
    text.assign(bytes, end ? static_cast<const char*>(end) - bytes : size);
    GlobalUnlock(block);
    return true;
}

// The clipboard's text, unchanged; or the message that says why there is none.
const char* read_clipboard_text(HWND mainWindow, std::string& text) {
    if (!OpenClipboard(mainWindow)) {
        return "No data in clipboard";
    }
    const char* failure = nullptr;
    HGLOBAL data = GetClipboardData(CF_TEXT);
    if (!data) {
        failure = "No data in clipboard";
    } else if (!block_text(data, text)) {
        failure = "Failed to lock clip memory";
    }
    CloseClipboard();
    return failure;
}

void add_download(std::string text) {
    ParsedUrl url;
    const std::string typed = text;
    if (ParseUrl(text, url, false) != 0) {
        MessageBeep(0);
        ShowListMessage(WhyNotUrl(typed));
    } else if (IsUrlListed(text)) {
        ShowListMessage(ALREADY_LISTED);
    } else if (AddQueueEntry(text, url, CurrentMode()) != 0) {
        MessageBeep(0);
    }
}

// A copied line brings its line end, often blanks too; neither belongs to a URL or a path.
void trim_line_end(std::string& text) {
    const size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// A file manager copies files as "file:///path" (or "file://localhost/path"), escaped: the path is
// what a drop of the same file gives. Any other text is taken as a path as it stands.
std::string local_path_of(const std::string& text) {
    for (const std::string_view prefix : {"file://localhost/", "file:///"}) {
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) {
            std::string path = text.substr(prefix.size() - 1);
            return PercentDecode(path) == 0 ? path : text;
        }
    }
    return text;
}

bool is_existing_file(const std::string& path) {
    return FileExists(path.c_str()) && !IsDirectory(path.c_str());
}

// The local file goes to the target URL that the NEW dialog asks for, under its own name; a folder's
// files go under a folder of its name.
void add_upload(const std::string& path) {
    if (IsDirectory(path.c_str())) {
        if (ShowNewDialog(false) == 1) {
            AddFolderEntries(path, 0);
        }
        return;
    }
    if (!is_existing_file(path)) {
        MessageBox(nullptr, "File you are trying to paste does not exist", "Error",
                   MB_ICONSTOP | MB_TASKMODAL);
        return;
    }
    if (RefuseUnsendableFile(path) || ShowNewDialog(false) != 1) {
        return;
    }
    const std::string dosPath = native_to_dos(path);
    const size_t cut = dosPath.find_last_of("\\:");
    const std::string directory = cut == std::string::npos ? std::string() : dosPath.substr(0, cut + 1);
    std::string text = targetUrl + EncodePathName(dosPath.substr(cut == std::string::npos ? 0 : cut + 1));
    ParsedUrl url;
    if (ParseUrl(text, url, false) == 0) {
        SetNewEntryDirectory(directory);
        AddQueueEntry(text, url, CurrentMode());
    }
}

}  // namespace

void PasteFromClipboard(HWND mainWindow) {
    if (!IsClipboardFormatAvailable(CF_TEXT)) {
        return;
    }
    std::string text;
    // The clipboard is closed before any message or dialog, so no other program waits for it while
    // the user answers.
    if (const char* failure = read_clipboard_text(mainWindow, text)) {
        MessageBox(mainWindow, failure, nullptr, MB_TASKMODAL);
        return;
    }
    trim_line_end(text);
    if (CurrentMode() == MODE_RECEIVE) {
        add_download(std::move(text));
    } else {
        add_upload(local_path_of(text));
    }
    SetListExtent(queueList, false);
}
