// Files dropped from the file manager in send mode: one entry per file, sent to the target URL.
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/list_extent.h"
#include "queue/queue_line.h"
#include "transfer/run_commands.h"
#include "ui/folder_entries.h"
#include "ui/new_dialog.h"
#include "ui/unsendable_file.h"
#include "url/url.h"

namespace {

constexpr UINT ALL_FILES = 0xFFFFFFFF;

std::string dropped_path(HDROP drop, UINT index) {
    std::string path(static_cast<size_t>(DragQueryFile(drop, index, nullptr, 0)) + 1, '\0');
    path.resize(DragQueryFile(drop, index, path.data(), static_cast<UINT>(path.size())));
    return path;
}

// Splits a path after its last separator: the directory keeps its trailing separator.
void split_path(const std::string& path, std::string& directory, std::string& name) {
    const size_t cut = path.find_last_of("\\/:");
    directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    name = cut == std::string::npos ? path : path.substr(cut + 1);
}

// The dropped paths that may become entries (files, and folders for their files); each one
// refused has had its message.
std::vector<std::string> sendable_paths(HDROP drop) {
    const UINT count = DragQueryFile(drop, ALL_FILES, nullptr, 0);
    std::vector<std::string> paths;
    for (UINT j = 0; j < count; ++j) {
        std::string path = dropped_path(drop, j);
        if (IsDirectory(path.c_str()) || !RefuseUnsendableFile(path)) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

// One entry for a file; -1 when it could not be added.
int add_file_entry(const std::string& path, int entriesBefore) {
    std::string directory;
    std::string name;
    split_path(native_to_dos(path), directory, name);
    std::string text = targetUrl + EncodePathName(name);
    ParsedUrl url;
    // The password typed for the first file serves the others.
    if (ParseUrl(text, url, entriesBefore > 0) < 0) {
        return -1;
    }
    SetNewEntryDirectory(directory);
    return AddQueueEntry(text, url, CurrentMode()) < 0 ? -1 : 1;
}

}  // namespace

void OnDropFiles(HDROP drop) {
    const std::vector<std::string> paths = sendable_paths(drop);
    if (!paths.empty() && ShowNewDialog(false) == 1) {
        int added = 0;
        for (const std::string& path : paths) {
            const int more =
                IsDirectory(path.c_str()) ? AddFolderEntries(path, added) : add_file_entry(path, added);
            if (more < 0) {
                break;
            }
            added += more;
        }
        SetListExtent(queueList, false);
    }
    DragFinish(drop);
}
