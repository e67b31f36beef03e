#include "queue/finished_records.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/line_cursor.h"
#include "queue/queue_file.h"
#include "queue/transfer_log.h"

namespace {

// A record line: "<file line> <log length before> <record length> <record><log line>", the log
// line being CR LF alone when nothing was logged (log length -1). Written by one append, so a crash
// leaves at most the last line cut short, and a cut line counts as not written.
// The fold's own line "folded <length>" gives the queue file's length after the fold.
constexpr std::string_view FOLDED = "folded ";

struct PendingFinished {
    std::string path;
    std::string logPath;
    std::vector<int> fileLines;  // ascending
};

PendingFinished& pending() {
    static PendingFinished finished;
    return finished;
}

struct RecordLine {
    bool folded = false;
    int64_t foldedLength = 0;
    int fileLine = 0;
    int64_t logLength = -1;
    // Within the record's text, which outlives them.
    std::string_view record;
    std::string_view logLine;  // without its line end
};

bool read_whole(const std::string& path, std::string& contents) {
    const HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        return false;
    }
    const LONG size = _llseek(file, 0, FILE_END);
    contents.assign(static_cast<size_t>(std::max<LONG>(size, 0)), '\0');
    const bool ok =
        size >= 0 && _llseek(file, 0, FILE_BEGIN) == 0 && _hread(file, contents.data(), size) == size;
    _lclose(file);
    return ok;
}

// Takes a number and the blank after it off the front of `text`.
template <typename Number>
bool take_number(std::string_view& text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ') {
        return false;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

// `text` is one line without its LF.
bool parse_record_line(std::string_view text, RecordLine& line) {
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.starts_with(FOLDED)) {
        text.remove_prefix(FOLDED.size());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line.foldedLength);
        line.folded = error == std::errc() && end == text.data() + text.size();
        return line.folded;
    }
    size_t recordLength = 0;
    if (!take_number(text, line.fileLine) || !take_number(text, line.logLength) ||
        !take_number(text, recordLength) || line.fileLine < 0 || recordLength > text.size()) {
        return false;
    }
    line.record = text.substr(0, recordLength);
    line.logLine = text.substr(recordLength);
    return true;
}

// Complete lines only: a last line without its LF is what a crash cut off.
std::vector<RecordLine> parse_record(const std::string& contents) {
    std::vector<RecordLine> lines;
    size_t start = 0;
    for (size_t end = contents.find('\n'); end != std::string::npos; end = contents.find('\n', start)) {
        RecordLine line;
        if (parse_record_line(std::string_view(contents).substr(start, end - start), line)) {
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

struct ListLine {
    size_t start = 0;
    size_t length = 0;  // with the line end
    std::string_view text;
    bool finished = false;
};

// The lines as ReadFileLine divides them, so that numbers and texts match what the walk read.
std::vector<ListLine> split_list(const std::string& contents) {
    std::vector<ListLine> lines;
    for (size_t start = 0; start < contents.size();) {
        const size_t rest = contents.size() - start;
        int taken = 0;
        const int length = TakeLine(contents.data() + start,
                                    static_cast<int>(std::min<size_t>(rest, LINE_BUFFER_SIZE - 1)), &taken);
        lines.push_back({start, static_cast<size_t>(taken),
                         std::string_view(contents).substr(start, static_cast<size_t>(std::max(length, 0)))});
        start += static_cast<size_t>(taken);
    }
    return lines;
}

// The line the entry had, when it still reads as the record says; else the first unfinished one
// that does (the file was changed by hand), else none.
void mark_finished(std::vector<ListLine>& lines, const RecordLine& entry) {
    const auto matches = [&entry](const ListLine& line) {
        return !line.finished && line.text == entry.record;
    };
    if (static_cast<size_t>(entry.fileLine) < lines.size() &&
        matches(lines[static_cast<size_t>(entry.fileLine)])) {
        lines[static_cast<size_t>(entry.fileLine)].finished = true;
        return;
    }
    auto found = std::find_if(lines.begin(), lines.end(), matches);
    if (found != lines.end()) {
        found->finished = true;
    }
}

std::string folded_list(const std::string& contents, const std::vector<RecordLine>& entries) {
    std::vector<ListLine> lines = split_list(contents);
    for (const RecordLine& entry : entries) {
        if (!entry.folded) {
            mark_finished(lines, entry);
        }
    }
    std::string kept;
    for (const ListLine& line : lines) {
        if (!line.finished) {
            kept.append(contents, line.start, line.length);
        }
    }
    return kept;
}

// Only the last entry can lack its log line: each one's log line is written before the next
// entry's record line. The log still as long as before it means the line is missing.
void complete_log(const std::string& logPath, const std::vector<RecordLine>& entries) {
    auto last =
        std::find_if(entries.rbegin(), entries.rend(), [](const RecordLine& line) { return !line.folded; });
    if (last == entries.rend() || last->logLength < 0 || logPath.empty()) {
        return;
    }
    if (std::max<int64_t>(FileLength64(logPath.c_str()), 0) == last->logLength) {
        AppendLogText(logPath, std::string(last->logLine) + "\r\n");
    }
}

bool append_or_create(const std::string& path, const std::string& text) {
    if (AppendFileContents(path.c_str(), text)) {
        return true;
    }
    if (FileExists(path.c_str())) {
        return false;
    }
    // It holds the lines of the queue file, and with them their stored passwords.
    const HFILE file = _lcreat(path.c_str(), ATTR_OWNER_ONLY);
    if (file == HFILE_ERROR) {
        return false;
    }
    const long size = static_cast<long>(text.size());
    const bool written = _hwrite(file, text.data(), size) == size;
    return _lclose(file) == 0 && written;
}

void forget_pending(const std::string& path) {
    if (pending().path == path) {
        pending().fileLines.clear();
    }
}

int report_open_error() {
    MessageBox(nullptr, "File open error", "error", MB_OK | MB_TASKMODAL);
    return -1;
}

// A list folded to nothing is emptied in place: one step, which no crash leaves half done, where a
// rewrite waits for the disk to take the new file first; after a large transfer the disk is still
// busy with it, tens of milliseconds.
bool write_folded(const std::string& path, const std::string& kept) {
    if (!kept.empty()) {
        return ReplaceFileContents(path.c_str(), kept);
    }
    const HFILE file = _lcreat(path.c_str(), ATTR_OWNER_ONLY);
    return file != HFILE_ERROR && _lclose(file) == 0;
}

}  // namespace

std::string FinishedRecordPath(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("\\/");
    const bool extended = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (extended ? path.substr(0, dot) : path) + ".don";
}

int FileLineOfEntry(const std::string& path, int n) {
    if (path != pending().path) {
        return n;
    }
    // Line p[i] is the i-th finished one, so p[i] - i grows with i: the entries before list entry n
    // are those with p[i] - i <= n.
    const std::vector<int>& lines = pending().fileLines;
    size_t before = 0;
    for (size_t step = lines.size(); step > 0;) {
        const size_t half = step / 2;
        if (lines[before + half] - static_cast<int>(before + half) <= n) {
            before += half + 1;
            step -= half + 1;
        } else {
            step = half;
        }
    }
    return n + static_cast<int>(before);
}

bool HasPendingFinished(const std::string& path) {
    return pending().path == path && !pending().fileLines.empty();
}

// The order of the writes, for a crash between any two of them:
// 1. the record line: cut short, it counts as not written; the entry is still listed, not logged,
//    and the next run takes it again (the entry in progress);
// 2. the log line: missing after a crash, the fold adds it (complete_log), so it is there once
//    (written first, a crash after it would leave the entry listed, and its next run logs it again);
// 3. the queue file, at the fold: the record says what to take out, so a crash before the fold
//    loses nothing; the fold marks the record with the file's new length before writing the file,
//    so a fold cut off before the record is removed is not done twice (FoldFinished).
// An entry is named by its line in the file and that line's text: the lines keep their places
// until the fold (all other rewrites fold first, additions go to the end), whatever order entries
// finish in, and of two equal lines either one may go.
int NoteFinished(const std::string& path, const std::string& logPath, const FinishedEntry& entry) {
    int64_t logLength = -1;
    if (!entry.logText.empty()) {
        logLength = std::max<int64_t>(FileLength64(logPath.c_str()), 0);  // none yet: it starts empty
    }
    const std::string line = std::to_string(entry.fileLine) + " " + std::to_string(logLength) + " " +
                             std::to_string(entry.record.size()) + " " + entry.record +
                             (logLength >= 0 ? entry.logText : std::string("\r\n"));
    if (!append_or_create(FinishedRecordPath(path), line)) {
        return report_open_error();
    }
    PendingFinished& finished = pending();
    if (finished.path != path) {
        finished.path = path;
        finished.fileLines.clear();
    }
    finished.logPath = logPath;
    auto place = std::lower_bound(finished.fileLines.begin(), finished.fileLines.end(), entry.fileLine);
    if (place == finished.fileLines.end() || *place != entry.fileLine) {
        finished.fileLines.insert(place, entry.fileLine);
    }
    if (logLength >= 0) {
        AppendLogText(logPath, entry.logText);
    }
    return 0;
}

int FoldFinished(const std::string& path, const std::string& logPath) {
    const std::string recordPath = FinishedRecordPath(path);
    if (!FileExists(recordPath.c_str())) {
        forget_pending(path);
        return 0;
    }
    std::string recordText;
    if (!read_whole(recordPath, recordText)) {
        return report_open_error();
    }
    const std::vector<RecordLine> entries = parse_record(recordText);
    std::string contents;
    const bool listed = FileExists(path.c_str());
    if (listed && !read_whole(path, contents)) {
        return report_open_error();
    }
    const bool alreadyFolded = !entries.empty() && entries.back().folded &&
                               static_cast<int64_t>(contents.size()) == entries.back().foldedLength;
    if (listed && !alreadyFolded) {
        // This process wrote each log line right after its record line: only a record that a
        // crash left can lack one, and a log line the user has removed since must stay removed.
        if (!HasPendingFinished(path)) {
            complete_log(logPath, entries);
        }
        const std::string kept = folded_list(contents, entries);
        const std::string folded = std::string(FOLDED) + std::to_string(kept.size()) + "\r\n";
        if (kept.size() != contents.size() &&
            (!AppendFileContents(recordPath.c_str(), folded) || !write_folded(path, kept))) {
            return report_open_error();
        }
    }
    forget_pending(path);
    // A record left behind reads as already folded only while nothing follows its last line, so
    // the caller must not go on adding to it.
    return RemoveFile(recordPath.c_str()) ? 0 : report_open_error();
}

int FoldPendingFinished() {
    if (pending().fileLines.empty()) {
        return 0;
    }
    const PendingFinished finished = pending();
    return FoldFinished(finished.path, finished.logPath);
}
