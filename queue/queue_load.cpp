#include <vector>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/line_cursor.h"
#include "queue/list_extent.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

// Reading stops at the first empty line.
std::vector<std::string> read_records(const std::string& path) {
    std::vector<std::string> records;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return records;
    }
    LineCursor lines(file);
    std::string line;
    while (lines.next(&line) > 0) {
        records.push_back(line);
    }
    _lclose(file);
    return records;
}

}  // namespace

void LoadQueue(int mode) {
    FlushQueueFile();
    FoldQueueFile(mode);
    SendMessage(queueList, LB_RESETCONTENT, 0, 0);
    // The file is closed before parsing: a password question runs a message loop, and whatever
    // it dispatches may edit the queue file.
    for (const std::string& record : read_records(QueueFilePath(mode))) {
        QueueRecordFields fields;
        SplitQueueLine(record, fields);
        std::string shown = fields.storedUrl;
        ParsedUrl url;
        ParseUrl(shown, url, false);  // a URL that does not parse is shown as it is
        std::string line = MakeQueueLine(fields.date + " " + fields.time, fields.status, shown);
        SendMessage(queueList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // The other mode's list may have been wider or narrower.
    SetListExtent(queueList, false);
}
