// A list of thousands of short transfers would rewrite the whole queue file for each entry: a
// removal is written at once when the file was not written in the last interval, and otherwise with
// the others of that interval, by a timer. The file on disk is always a whole old or new version
// (ReplaceFileContents), so a crash lists again at most the entries finished in the last interval,
// whose transfers were complete and logged; no entry is lost or listed twice.
#include "queue/deferred_removals.h"

#include <algorithm>
#include <vector>

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/line_cursor.h"
#include "queue/queue_file.h"

namespace {

constexpr DWORD WRITE_INTERVAL_MILLISECONDS = 250;
// A timer of no window: the run's end stops the main window's timers.
constexpr UINT WRITE_TIMER = 1;

struct PendingRemovals {
    std::string path;
    std::vector<int> fileLines;  // ascending
    bool paced = false;          // a removal was written lately: the next ones wait for the timer
    DWORD lastWrite = 0;
};

PendingRemovals& pending() {
    static PendingRemovals removals;
    return removals;
}

int write_pending();

void write_when_due(HWND, UINT, UINT, DWORD) {
    write_pending();
}

// Reads the file without the pending lines, as ReadFileLine divides it. False when it cannot be
// read; `readable` false when it cannot be opened: then there is nothing to remove from.
bool contents_without(const std::string& path, const std::vector<int>& fileLines, std::string& kept,
                      bool& readable) {
    HFILE file = _lopen(path.c_str(), OF_READ);
    readable = file != HFILE_ERROR;
    if (!readable) {
        return false;
    }
    const LONG size = _llseek(file, 0, FILE_END);
    std::string contents(static_cast<size_t>(std::max<LONG>(size, 0)), '\0');
    const bool ok =
        size >= 0 && _llseek(file, 0, FILE_BEGIN) == 0 && _hread(file, contents.data(), size) == size;
    _lclose(file);
    size_t start = 0;
    int taken = 0;
    for (int line = 0; ok && start < contents.size(); ++line, start += static_cast<size_t>(taken)) {
        const size_t rest = contents.size() - start;
        TakeLine(contents.data() + start, static_cast<int>(std::min<size_t>(rest, LINE_BUFFER_SIZE - 1)),
                 &taken);
        if (!std::binary_search(fileLines.begin(), fileLines.end(), line)) {
            kept.append(contents, start, static_cast<size_t>(taken));
        }
    }
    return ok;
}

}  // namespace

int FileLineOfEntry(const std::string& path, int n) {
    if (path != pending().path) {
        return n;
    }
    for (int removed : pending().fileLines) {
        if (removed > n) {
            break;
        }
        ++n;
    }
    return n;
}

int NoteRemoval(const std::string& path, int fileLine) {
    PendingRemovals& removals = pending();
    if (path != removals.path) {
        write_pending();
        removals.path = path;
    }
    const bool timerSet = !removals.fileLines.empty();
    auto place = std::lower_bound(removals.fileLines.begin(), removals.fileLines.end(), fileLine);
    if (place == removals.fileLines.end() || *place != fileLine) {
        removals.fileLines.insert(place, fileLine);
    }
    if (!removals.paced || GetTickCount() - removals.lastWrite >= WRITE_INTERVAL_MILLISECONDS) {
        if (write_pending() < 0) {
            // The caller keeps the entry in its list too, so that list and file stay alike.
            auto withdrawn = std::lower_bound(removals.fileLines.begin(), removals.fileLines.end(), fileLine);
            removals.fileLines.erase(withdrawn);
            return -1;
        }
    } else if (!timerSet) {
        SetTimer(nullptr, WRITE_TIMER, WRITE_INTERVAL_MILLISECONDS,
                 reinterpret_cast<FARPROC>(write_when_due));
    }
    return 0;
}

namespace {

int write_pending() {
    PendingRemovals& removals = pending();
    KillTimer(nullptr, WRITE_TIMER);
    if (removals.fileLines.empty()) {
        return 0;
    }
    std::string kept;
    bool readable = false;
    const bool ok = contents_without(removals.path, removals.fileLines, kept, readable) &&
                    ReplaceFileContents(removals.path.c_str(), kept);
    if (ok || !readable) {
        removals.fileLines.clear();
        removals.paced = true;
        removals.lastWrite = GetTickCount();
        return 0;
    }
    // Left pending: the entries are still in the file, and the next edit tries again.
    MessageBox(nullptr, "File open error", "error", MB_OK | MB_TASKMODAL);
    return -1;
}

}  // namespace

// The end of a run, or another edit: the first removal after it is written at once again.
int FlushQueueFile() {
    const int result = write_pending();
    pending().paced = false;
    return result;
}
