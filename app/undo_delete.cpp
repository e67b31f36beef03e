#include "app/undo_delete.h"

#include <string>
#include <vector>

#include "platform/core/user.h"
#include "queue/list_extent.h"
#include "queue/queue_file.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "windows/main_windows.h"

namespace {

struct DeletedEntry {
    int index;  // its place before the Delete
    std::string record;
    std::string line;
    bool selected;
};

std::vector<DeletedEntry> deleted;
int deletedMode = -1;

// Line n goes before the record there: the replacement holds both lines. At the end it is appended.
int insert_record(int n, const std::string& record, int mode) {
    std::string following;
    if (n >= static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0))) {
        return AppendQueueRecord(record + "\r\n", mode);
    }
    if (ReadQueueRecord(n, following, mode) < 0) {
        return -1;
    }
    return ReplaceQueueRecord(n, record + "\r\n" + following + "\r\n", mode);
}

}  // namespace

void ForgetDeletedEntries() {
    deleted.clear();
    deletedMode = -1;
}

// The entries removed before it were all above it, so its place was that many rows further down.
void RememberDeletedEntry(int index, const std::string& record, const std::string& line, bool selected,
                          int mode) {
    deleted.push_back(DeletedEntry{index + static_cast<int>(deleted.size()), record, line, selected});
    deletedMode = mode;
}

void UndoDelete() {
    if (RunIsOpen() || deleted.empty() || deletedMode != CurrentMode()) {
        MessageBeep(0);
        return;
    }
    // Ascending places: each entry goes back where it was once those before it are back.
    for (const DeletedEntry& entry : deleted) {
        const int count = static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
        const int index = entry.index < count ? entry.index : count;
        if (insert_record(index, entry.record, deletedMode) < 0) {
            break;  // the file could not be changed: the list stays as the file is
        }
        SendMessage(queueList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(entry.line.c_str()));
        SendMessage(queueList, LB_SETSEL, entry.selected ? TRUE : FALSE, index);
    }
    ForgetDeletedEntries();
    SetListExtent(queueList, false);
}
