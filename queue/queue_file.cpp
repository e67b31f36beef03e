#include "queue/queue_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/finished_records.h"
#include "queue/line_cursor.h"
#include "queue/queue_line.h"
#include "queue/transfer_log.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"

namespace {

constexpr int MAX_LINE_BYTES = LINE_BUFFER_SIZE - 1;

// Line n of an open file as ReadFileLine reads it: its bytes [start, end) and its text.
struct LineSpan {
    LONG start = 0;
    LONG end = 0;
    bool found = false;
    std::string text;
};

// From line `first`, at whose start the file stands.
LineSpan find_line(HFILE file, int n, int first = 0) {
    LineSpan span;
    LineCursor lines(file);
    int length = -2;
    for (int i = first; i <= n; ++i) {
        span.start = lines.position();
        length = lines.next(&span.text);
        if (length == -2) {
            break;
        }
    }
    span.end = lines.position();
    span.found = n >= 0 && length >= 0;
    return span;
}

// The queue file as last read, kept while its stamp says it is unchanged: the walk takes a record
// at the start and at the end of every entry, and reading the file each time cost more than the
// transfer of a small file. A hand edit changes the stamp, so the walk still sees the file as it is
// now; this program's own writes forget the copy, as an edit within one tick of the clock might
// leave length and times alone.
struct ListCopy {
    std::string path;
    FileStamp stamp;
    std::string contents;
    std::vector<std::string_view> lines;  // as ReadFileLine divides them, within `contents`
};

ListCopy listCopy;

void forget_copy() {
    listCopy = ListCopy{};
}

bool read_copy(const std::string& path) {
    forget_copy();
    FileStamp stamp;
    if (!GetFileStamp(path.c_str(), &stamp)) {
        return false;
    }
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return false;
    }
    const LONG size = _llseek(file, 0, FILE_END);
    std::string contents(static_cast<size_t>(std::max<LONG>(size, 0)), '\0');
    const bool read =
        size >= 0 && _llseek(file, 0, FILE_BEGIN) == 0 && _hread(file, contents.data(), size) == size;
    _lclose(file);
    if (!read) {
        return false;
    }
    listCopy.path = path;
    listCopy.stamp = stamp;
    listCopy.contents = std::move(contents);
    const std::string_view bytes = listCopy.contents;
    for (size_t at = 0; at < bytes.size();) {
        int taken = 0;
        const int length = TakeLine(
            bytes.data() + at, static_cast<int>(std::min<size_t>(bytes.size() - at, MAX_LINE_BYTES)), &taken);
        listCopy.lines.push_back(bytes.substr(at, static_cast<size_t>(std::max(length, 0))));
        at += static_cast<size_t>(taken);
    }
    return true;
}

bool copy_is_current(const std::string& path) {
    FileStamp stamp;
    return !listCopy.path.empty() && listCopy.path == path && GetFileStamp(path.c_str(), &stamp) &&
           stamp == listCopy.stamp;
}

// File line `fileLine` without its line end; empty when there is none. False when the file cannot
// be read.
bool read_file_line(const std::string& path, int fileLine, std::string& text) {
    text.clear();
    if (!copy_is_current(path) && !read_copy(path)) {
        return false;
    }
    if (fileLine >= 0 && static_cast<size_t>(fileLine) < listCopy.lines.size()) {
        text = listCopy.lines[static_cast<size_t>(fileLine)];
    }
    return true;
}

// The whole file and its line n; false when it cannot be opened or read.
bool read_with_line(const std::string& path, int n, std::string& contents, LineSpan& line) {
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return false;
    }
    line = find_line(file, n);
    LONG size = _llseek(file, 0, FILE_END);
    bool ok = size >= 0 && line.start >= 0 && line.end >= line.start && _llseek(file, 0, FILE_BEGIN) == 0;
    if (ok) {
        contents.resize(static_cast<size_t>(size));
        ok = _hread(file, contents.data(), size) == size;
    }
    _lclose(file);
    return ok;
}

void report_open_error() {
    MessageBox(nullptr, "File open error", "error", MB_OK | MB_TASKMODAL);
}

// An existing file that cannot be opened is left alone: creating it anew would empty it.
void create_if_missing(const std::string& path, const std::string& contents) {
    forget_copy();
    if (!FileExists(path.c_str())) {
        ReplaceFileContents(path.c_str(), contents);
    }
}

int write_replacing_line(const std::string& path, const std::string& contents, const LineSpan& line,
                         const std::string& text) {
    forget_copy();
    std::string before = contents.substr(0, static_cast<size_t>(line.start));
    if (!text.empty() && !before.empty() && before.back() != '\n') {
        before += "\r\n";  // a record put after a last line that lacked its line end
    }
    std::string updated = before + text + contents.substr(static_cast<size_t>(line.end));
    if (!ReplaceFileContents(path.c_str(), updated)) {
        report_open_error();
        return -1;
    }
    return 0;
}

}  // namespace

// One read of a block and a seek back to the end of the line, instead of a read call per byte.
int ReadFileLine(HFILE file, char* buffer) {
    const LONG start = _llseek(file, 0, FILE_CURRENT);
    const UINT got = _lread(file, buffer, MAX_LINE_BYTES);
    if (got == LFILE_ERROR) {
        return -2;
    }
    int taken = 0;
    const int length = TakeLine(buffer, static_cast<int>(got), &taken);
    if (taken < static_cast<int>(got) && start >= 0) {
        _llseek(file, start + taken, FILE_BEGIN);
    }
    return length;
}

std::string QueueFilePath(int mode) {
    return settings.INSTALLDIR + (mode == MODE_SEND ? "\\urls.txt" : "\\urlr.txt");
}

int AppendQueueRecord(const std::string& text, int mode) {
    forget_copy();
    std::string path = QueueFilePath(mode);
    HFILE file = _lopen(path.c_str(), OF_READWRITE);
    if (file == HFILE_ERROR && !FileExists(path.c_str())) {
        file = _lcreat(path.c_str(), ATTR_OWNER_ONLY);
    }
    if (file == HFILE_ERROR) {
        return -1;
    }
    // A last line without its CR LF (a hand edit, a full disk) must not run into the new record.
    std::string record = text;
    char last = '\n';
    const LONG end = _llseek(file, 0, FILE_END);
    if (end > 0 && _llseek(file, end - 1, FILE_BEGIN) == end - 1 && _lread(file, &last, 1) == 1 &&
        last != '\n') {
        record = "\r\n" + record;
    }
    long size = static_cast<long>(record.size());
    bool written = end >= 0 && _llseek(file, 0, FILE_END) >= 0 && _hwrite(file, record.data(), size) == size;
    _lclose(file);
    return written ? 0 : -1;
}

int DeleteQueueRecord(int n, int mode) {
    FlushQueueFile();
    std::string path = QueueFilePath(mode);
    std::string contents;
    LineSpan line;
    if (!read_with_line(path, n, contents, line)) {
        create_if_missing(path, std::string());
        return -1;
    }
    return line.found ? write_replacing_line(path, contents, line, std::string()) : -1;
}

int ReadQueueRecord(int n, std::string& record, int mode) {
    record.clear();
    const std::string path = QueueFilePath(mode);
    if (!read_file_line(path, FileLineOfEntry(path, n), record)) {
        create_if_missing(path, std::string());
        return -1;
    }
    return 0;
}

int ReplaceQueueRecord(int n, const std::string& text, int mode) {
    FlushQueueFile();
    std::string path = QueueFilePath(mode);
    std::string contents;
    LineSpan line;
    if (n < 0) {
        return -1;
    }
    if (!read_with_line(path, n, contents, line)) {
        report_open_error();
        create_if_missing(path, text);
        return -1;
    }
    return write_replacing_line(path, contents, line, text);
}

int RewriteRecordStatus(int n, const std::string& status, int mode) {
    FlushQueueFile();
    std::string path = QueueFilePath(mode);
    std::string contents;
    LineSpan line;
    if (!read_with_line(path, n, contents, line)) {
        report_open_error();
        create_if_missing(path, std::string());
        return -1;
    }
    QueueRecordFields fields;
    SplitQueueLine(line.text, fields);
    // Without a status the record's URL cannot be found, and rewriting would lose it.
    if (!line.found || fields.status.empty()) {
        return -1;
    }
    return write_replacing_line(path, contents, line, MakeRewrittenRecord(fields, status));
}

int RemoveFinishedRecord(int n, int mode, bool logged) {
    if (n < 0) {
        return -1;
    }
    const std::string path = QueueFilePath(mode);
    // The other list's finished entries, and a record a crash left, go into their files first.
    if (!HasPendingFinished(path) && (FlushQueueFile() < 0 || FoldQueueFile(mode) < 0)) {
        return -1;
    }
    FinishedEntry entry;
    entry.fileLine = FileLineOfEntry(path, n);
    if (!read_file_line(path, entry.fileLine, entry.record)) {
        report_open_error();
        return -1;
    }
    if (logged) {
        entry.logText = LogRecordOfEntry(n);
    }
    return NoteFinished(path, LogFilePath(mode), entry);
}

int FlushQueueFile() {
    forget_copy();
    return FoldPendingFinished();
}

int FoldQueueFile(int mode) {
    forget_copy();
    return FoldFinished(QueueFilePath(mode), LogFilePath(mode));
}
