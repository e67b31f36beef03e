/*
 * Keeps a text log for each transfer direction: records are made from entries of the queue list,
 * appended, shown in a list box, cleared or taken out one at a time. An append writes to the log
 * in place, while clearing and removing hand the complete new contents to ReplaceFileContents. No
 * handle or cached line outlives a call, so each operation works on the file as it is at that
 * moment.
 */
#include "queue/transfer_log.h"

#include <vector>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "windows/main_windows.h"

namespace {

// Where a line stands in the file, its line end included.
struct LineSpan {
    LONG start = 0;
    LONG end = 0;
};

// Lines as ReadFileLine reads them, up to the first empty line, with their places in the file.
std::vector<std::string> read_lines(HFILE file, std::vector<LineSpan>* spans) {
    std::vector<std::string> lines;
    char buffer[LINE_BUFFER_SIZE];
    LONG start = _llseek(file, 0, FILE_CURRENT);
    int length = 0;
    // The span is taken from the file position, not from `length`, so it covers all the bytes the
    // read consumed.
    while ((length = ReadFileLine(file, buffer)) > 0) {
        lines.emplace_back(buffer, static_cast<size_t>(length));
        LONG end = _llseek(file, 0, FILE_CURRENT);
        if (spans) {
            spans->push_back({start, end});
        }
        // Each line starts where the last one ended, so the spans adjoin without gaps.
        start = end;
    }
    return lines;
}

// Seeks to the end for the size and back to the start, so it does not matter where earlier reads
// left the position. A short read counts as failure, which keeps a caller from writing back a
// truncated copy.
bool read_whole(HFILE file, std::string& contents) {
    LONG size = _llseek(file, 0, FILE_END);
    if (size < 0 || _llseek(file, 0, FILE_BEGIN) != 0) {
        return false;
    }
    contents.resize(static_cast<size_t>(size));
    return _hread(file, contents.data(), size) == size;
}

}  // namespace

std::string FormatLogRecord(const LogRecord& record) {
    return record.stamp + "    " + record.url + "\r\n";
}

std::string LogFilePath(int mode) {
    // Any mode other than MODE_SEND gets the download log.
    return settings.INSTALLDIR + (mode == MODE_SEND ? "\\logs.txt" : "\\logr.txt");
}

bool AppendLogText(const std::string& path, const std::string& text) {
    if (AppendFileContents(path.c_str(), text)) {
        return true;
    }
    // A log that exists but cannot be written is left alone: creating it anew would empty it.
    if (FileExists(path.c_str())) {
        return false;
    }
    const HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR) {
        return false;
    }
    const long size = static_cast<long>(text.size());
    const bool written = _hwrite(file, text.data(), size) == size;
    // _lclose stands first in the condition so that the handle is closed even after a short write.
    return _lclose(file) == 0 && written;
}

std::string LogRecordOfEntry(int index) {
    // A failed count (LB_ERR, -1) ends here too, since an index of 0 or more is never below -1.
    if (index < 0 || index >= SendMessage(queueList, LB_GETCOUNT, 0, 0)) {
        return std::string();
    }
    QueueLineFields fields;
    SplitQueueLine(list_box_text(queueList, index), fields);
    return FormatLogRecord(LogRecord{DateStamp(GetLocalTime()), fields.url});
}

void LoadLogList(HWND list, int mode) {
    HFILE file = _lopen(LogFilePath(mode).c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return;
    }
    std::vector<std::string> lines = read_lines(file, nullptr);
    _lclose(file);
    for (const std::string& line : lines) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
}

int ClearLogFile(int mode) {
    return ReplaceFileContents(LogFilePath(mode).c_str(), std::string()) ? 0 : -1;
}

int RemoveLogLine(const std::string& line, int mode) {
    const std::string path = LogFilePath(mode);
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        // A log that is not there has no line to remove, which is success; one that exists but
        // does not open is an error.
        return FileExists(path.c_str()) ? -1 : 0;
    }
    std::vector<LineSpan> spans;
    std::vector<std::string> lines = read_lines(file, &spans);
    std::string contents;
    // The lines alone would not do for the rewrite: they stop at the first empty line, and what
    // follows it must be kept.
    bool read = read_whole(file, contents);
    _lclose(file);
    if (!read) {
        return -1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) {
            // With spans 0-40 and 40-85, removing the second line erases 45 bytes from offset 40,
            // and the rest moves up.
            contents.erase(static_cast<size_t>(spans[i].start),
                           static_cast<size_t>(spans[i].end - spans[i].start));
            return ReplaceFileContents(path.c_str(), contents) ? 0 : -1;
        }
    }
    return 0;
}
