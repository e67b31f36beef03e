/*
 * Carries out the work list's commands on entries named by row index. A row in the list box and a
 * record in the queue file share one index, so deleting changes both in step, file first. Deleting
 * and running refuse with a beep while a run is open. The context menu works in two halves:
 * opening it stores the row, and the command handled later reads that row back.
 */
#include "app/entry_commands.h"

#include <cstring>
#include <string>

#include "app/undo_delete.h"
#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "queue/list_extent.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "ui/list_status.h"
#include "windows/main_windows.h"

namespace {

int menuEntry = -1;

// On an empty list the count is 0, so even row 0 is refused.
bool is_entry(int index) {
    return index >= 0 && index < static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
}

}  // namespace

void DeleteEntries(const std::vector<int>& indices) {
    if (RunIsOpen()) {
        MessageBeep(0);
        return;
    }
    if (!indices.empty()) {
        // An empty request keeps the previous Delete available to Undo.
        ForgetDeletedEntries();
    }
    // Each removal moves the entries below it up one row.
    for (size_t removed = 0; removed < indices.size(); ++removed) {
        // For indices 2 and 5, the second pass removes row 5 - 1 = 4. RememberDeletedEntry adds
        // the one entry it already holds and stores 5 again.
        const int index = indices[removed] - static_cast<int>(removed);
        std::string record;
        const std::string line = list_box_text(queueList, index);
        const bool selected = SendMessage(queueList, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
        if (!is_entry(index) || ReadQueueRecord(index, record, CurrentMode()) < 0 ||
            DeleteQueueRecord(index, CurrentMode()) < 0) {
            break;  // the file could not be changed: the list keeps the entry too
        }
        SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
        RememberDeletedEntry(index, record, line, selected, CurrentMode());
    }
    SetListExtent(queueList, false);
}

void ShowEntryMenu(int index, int screenX, int screenY) {
    if (!is_entry(index)) {
        return;
    }
    // Stays set after the menu closes, because TrackPopupMenu without a return flag posts the
    // choice as WM_COMMAND, handled only after this function has returned.
    menuEntry = index;
    HMENU menu = LoadMenu(appInstance, CurrentMode() == MODE_SEND ? "SENDENTRY" : "RECEIVEENTRY");
    TrackPopupMenu(GetSubMenu(menu, 0), 0, screenX, screenY, 0, mainWindow, nullptr);
    DestroyMenu(menu);
}

int MenuEntry() {
    return menuEntry;
}

void RunEntryAlone(int index) {
    if (!is_entry(index)) {
        return;
    }
    if (RunIsOpen()) {
        MessageBeep(0);
        return;
    }
    // Index -1 addresses all rows, so the old marks go before the one row is marked.
    SendMessage(queueList, LB_SETSEL, FALSE, -1);
    SendMessage(queueList, LB_SETSEL, TRUE, index);
    StartRun(CurrentMode());
}

void CopyEntryUrl(int index) {
    if (!is_entry(index)) {
        return;
    }
    QueueLineFields fields;
    SplitQueueLine(list_box_text(queueList, index), fields);
    // The clipboard takes movable memory, and CF_TEXT ends at a zero byte, hence the extra one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(fields.url.size() + 1));
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return;
    }
    std::memcpy(bytes, fields.url.c_str(), fields.url.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(mainWindow)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // From here the system owns the block, so only the earlier exits free it.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void OpenEntryFolder(int index) {
    std::string record;
    // The directory is taken from the queue file's record, not from the text in the list.
    if (!is_entry(index) || ReadQueueRecord(index, record, CurrentMode()) < 0) {
        return;
    }
    QueueRecordFields fields;
    SplitQueueLine(record, fields);
    // Above 32 the desktop's program started.
    if (fields.directory.empty() ||
        index_from_handle(ShellExecute(mainWindow, "open", fields.directory.c_str(), nullptr, nullptr,
                                       SW_SHOWNORMAL)) <= 32) {
        ShowListMessage("The entry's folder could not be opened");
    }
}
