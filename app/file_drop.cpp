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

// The dropped paths that may become entries; each one refused has had its message.
std::vector<std::string> sendable_paths(HDROP drop) {
    const UINT count = DragQueryFile(drop, ALL_FILES, nullptr, 0);
    std::vector<std::string> paths;
    for (UINT j = 0; j < count; ++j) {
        std::string path = dropped_path(drop, j);
        if (!RefuseUnsendableFile(path)) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

}  // namespace

void OnDropFiles(HDROP drop) {
    const std::vector<std::string> paths = sendable_paths(drop);
    if (!paths.empty() && ShowNewDialog(false) == 1) {
        for (size_t j = 0; j < paths.size(); ++j) {
            std::string directory;
            std::string name;
            split_path(native_to_dos(paths[j]), directory, name);
            std::string text = targetUrl + EncodePathName(name);
            ParsedUrl url;
            // The password typed for the first file serves the others.
            if (ParseUrl(text, url, j > 0) < 0) {
                break;
            }
            SetNewEntryDirectory(directory);
            if (AddQueueEntry(text, url, CurrentMode()) < 0) {
                break;
            }
        }
        SetListExtent(queueList, false);
    }
    DragFinish(drop);
}
