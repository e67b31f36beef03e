/*
 * Walks a folder depth first and lists its files, each with the chain of remote folders above it.
 * The root is made a real path first, because links are judged by comparing real paths.
 */
#include "entry/folder_files.h"

#include "platform/kernel/kernel.h"

namespace {

struct Walk {
    std::string root;  // the folder's real path
    int depth;
    std::vector<FolderFile> files;
};

bool is_inside(const std::string& realPath, const std::string& root) {
    // The slash check keeps "/a/bc" from passing as inside "/a/b". The root "/" already ends in
    // one.
    return realPath.size() > root.size() && realPath.compare(0, root.size(), root) == 0 &&
           (root == "/" || realPath[root.size()] == '/');
}

void walk_folder(Walk& walk, const std::string& folder, std::vector<std::string>& folders, int level) {
    std::vector<FolderItem> items;
    if (!ListFolderItems(folder.c_str(), items)) {
        return;
    }
    const std::string directory = native_to_dos(folder) + "\\";
    for (const FolderItem& item : items) {
        if (item.kind == FolderItemKind::file && (!item.link || is_inside(item.realPath, walk.root))) {
            walk.files.push_back(FolderFile{directory, folders, item.name});
        }
    }
    // The sent folder is level 0, so a depth of 0 takes just its own files.
    if (level >= walk.depth) {
        return;
    }
    for (const FolderItem& item : items) {
        if (item.kind == FolderItemKind::folder && !item.link) {
            // One list serves the whole walk and each file copies it; the pop below must match
            // this push.
            folders.push_back(item.name);
            walk_folder(walk, folder + "/" + item.name, folders, level + 1);
            folders.pop_back();
        }
    }
}

}  // namespace

std::vector<FolderFile> FilesOfFolder(const std::string& nativeFolder, int depth) {
    Walk walk{RealPathOf(nativeFolder.c_str()), depth, {}};
    if (walk.root.empty()) {
        return {};
    }
    const size_t cut = walk.root.find_last_of('/');
    std::vector<std::string> folders;
    // The root "/" has no last name, so its files get an empty list.
    if (cut + 1 < walk.root.size()) {
        folders.push_back(walk.root.substr(cut + 1));
    }
    walk_folder(walk, walk.root, folders, 0);
    return std::move(walk.files);
}
