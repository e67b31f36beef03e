#include "ui/folder_entries.h"

#include "entry/folder_files.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/new_dialog.h"
#include "url/url.h"

namespace {

std::string target_of(const FolderFile& file) {
    std::string text = targetUrl;
    for (const std::string& folder : file.folders) {
        text += EncodePathName(folder) + "/";
    }
    return text + EncodePathName(file.name);
}

}  // namespace

int AddFolderEntries(const std::string& nativeFolder, int entriesBefore) {
    int added = 0;
    for (const FolderFile& file : FilesOfFolder(nativeFolder, settings.FolderDepth)) {
        std::string text = target_of(file);
        ParsedUrl url;
        if (ParseUrl(text, url, entriesBefore + added > 0) < 0) {
            return -1;
        }
        SetNewEntryDirectory(file.directory);
        if (AddQueueEntry(text, url, CurrentMode()) < 0) {
            return -1;
        }
        ++added;
    }
    return added;
}

int FolderEntryCount(const std::string& nativeFolder) {
    return static_cast<int>(FilesOfFolder(nativeFolder, settings.FolderDepth).size());
}
