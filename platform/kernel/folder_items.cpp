// The items of a folder by name.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/kernel/kernel.h"

namespace {

// Expects the status of what a link leads to; a link's own status would give other.
FolderItemKind kind_of(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return FolderItemKind::file;
    }
    return S_ISDIR(status.st_mode) ? FolderItemKind::folder : FolderItemKind::other;
}

FolderItem item_at(const std::string& folder, const char* name) {
    // Each early return leaves the defaults, kind other and an empty realPath, so an item that
    // cannot be examined is still listed by name.
    FolderItem item;
    item.name = name;
    const std::string path = folder + "/" + name;
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0) {
        return item;
    }
    item.link = S_ISLNK(status.st_mode);
    // Only lstat sees the link itself. This second call overwrites the status with that of the
    // target, which kind_of then judges.
    if (item.link && ::stat(path.c_str(), &status) != 0) {
        return item;  // a link that leads nowhere
    }
    item.kind = kind_of(status);
    item.realPath = RealPathOf(path.c_str());
    return item;
}

}  // namespace

std::string RealPathOf(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(dos_to_native(path).c_str(), resolved) ? std::string(resolved) : std::string();
}

BOOL ListFolderItems(const char* path, std::vector<FolderItem>& items) {
    const std::string folder = dos_to_native(path);
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) {
        return FALSE;
    }
    // Cleared only once the folder is open, so on FALSE the caller's list is unchanged.
    items.clear();
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            items.push_back(item_at(folder, entry->d_name));
        }
    }
    ::closedir(directory);
    // readdir gives no fixed order. Names compare byte by byte, so "B" comes before "a".
    std::sort(items.begin(), items.end(),
              [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
    return TRUE;
}
