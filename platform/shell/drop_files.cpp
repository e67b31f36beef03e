/*
 * Hands lists of dropped file names to windows that have asked for them. Each drop is stored in a
 * process-wide table under a fresh index, and the window receives that index as a handle in
 * WM_DROPFILES. It reads the names through the handle and then finishes the drop; until then the
 * entry stays in the table and counts as live.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/core/user.h"
#include "platform/shell/shell.h"

namespace {

std::set<HWND>& accepting() {
    static std::set<HWND> windows;
    return windows;
}

struct DropTable {
    std::map<uintptr_t, std::vector<std::string>> drops;
    uintptr_t nextIndex = 1;
};

DropTable& table() {
    static DropTable instance;
    return instance;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    if (accept) {
        accepting().insert(hwnd);
    } else {
        accepting().erase(hwnd);
    }
}

bool window_accepts_files(HWND hwnd) {
    return IsWindow(hwnd) && accepting().count(hwnd) > 0;
}

bool drop_files_on(HWND hwnd, const std::vector<std::string>& paths) {
    if (!window_accepts_files(hwnd)) {
        return false;
    }
    HDROP drop = handle_from_index<HDROP>(table().nextIndex++);
    // Stored before the message is posted, so that the window's handler finds the names.
    table().drops[index_from_handle(drop)] = paths;
    PostMessage(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    return true;
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
    auto it = table().drops.find(index_from_handle(drop));
    if (it == table().drops.end()) {
        return 0;
    }
    const auto& paths = it->second;
    if (index == 0xFFFFFFFF) {
        return static_cast<UINT>(paths.size());
    }
    if (index >= paths.size()) {
        return 0;
    }
    const std::string& path = paths[index];
    if (!buffer) {
        return static_cast<UINT>(path.size());
    }
    // Without this, size - 1 below would wrap round to a huge count.
    if (size == 0) {
        return 0;
    }
    // With size 5, "/tmp/a.txt" is cut to "/tmp" plus the NUL, and 4 is returned.
    const size_t count = std::min(path.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, path.data(), count);
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

void DragFinish(HDROP drop) {
    table().drops.erase(index_from_handle(drop));
}

int live_drops() {
    return static_cast<int>(table().drops.size());
}
