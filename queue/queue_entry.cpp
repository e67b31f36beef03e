/*
 * Adds, redirects and re-marks queue entries in both the list box and the queue file. One index
 * addresses both, entry n of the list being line n of the file. Additions in send mode use the
 * directory last set here, other modes the download setting.
 */
#include "queue/queue_line.h"

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "windows/main_windows.h"

namespace {

std::string newEntryDirectory;

std::string list_text(int index) {
    return list_box_text(queueList, index);
}

}  // namespace

void SetNewEntryDirectory(const std::string& directory) {
    newEntryDirectory = directory;
}

int AddQueueEntry(const std::string& displayUrl, const ParsedUrl& url, int mode) {
    const std::string& directory = mode == MODE_SEND ? newEntryDirectory : settings.DOWNLOAD;
    if (!url.storedForm.ends_with("\r\n") || !FitsQueueFile(directory, url.storedForm)) {
        return -1;
    }
    std::string stamp = DateStamp(GetLocalTime());
    const std::string status = StatusWords[STATUS_AWAITING_COMMAND];
    std::string line = MakeQueueLine(stamp, status, displayUrl);
    // The file first: an entry the file could not take is not shown, so list and file stay parallel.
    if (AppendQueueRecord(MakeQueueRecord(stamp, directory, status, url.storedForm), mode) < 0) {
        return -1;
    }
    SendMessage(queueList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    return 0;
}

void RedirectEntry(int index, const RedirectTarget& target, int mode) {
    const std::string stamp = DateStamp(GetLocalTime());
    const std::string status = StatusWords[STATUS_AWAITING_COMMAND];
    const std::string line = MakeQueueLine(stamp, status, target.displayUrl);
    // A list box has no message that changes a text, so the line is deleted and inserted at the
    // same index, which keeps later entries on their file lines.
    SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessage(queueList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(line.c_str()));
    // The record needs its own line end, or the next line would run into it.
    ReplaceQueueRecord(index, MakeQueueRecord(stamp, target.directory, status, target.storedUrl + "\r\n"),
                       mode);
}

void SetEntryStatus(int index, EntryStatus code, unsigned percentDone, int mode) {
    LRESULT count = SendMessage(queueList, LB_GETCOUNT, 0, 0);
    std::string status = StatusText(code, percentDone);
    if (index < 0 || index >= count || status.empty()) {
        return;
    }
    QueueLineFields fields;
    // The old line must be read before it is deleted: its date, time and URL are carried over.
    SplitQueueLine(list_text(index), fields);
    // This tab separates status from URL in the list, and RewriteRecordStatus also needs it at the
    // end.
    status += "\t";
    std::string line = fields.date + " " + fields.time + "\t" + status + fields.url;
    SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessage(queueList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(line.c_str()));
    // The inserted line starts unselected, whatever the deleted one was.
    SendMessage(queueList, LB_SETSEL, TRUE, index);
    RewriteRecordStatus(index, status, mode);
}
