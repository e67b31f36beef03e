// Lines of a list and records of a queue file as read back from disk, and the promise that what
// FitsQueueFile accepts reads back as it was written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "queue/queue_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    QueueLineFields line;
    SplitQueueLine(text, line);
    QueueRecordFields record;
    SplitQueueLine(text, record);

    // The first '|' divides a directory from a stored URL.
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos) {
        return 0;
    }
    const std::string directory(text.substr(0, bar));
    const std::string url(text.substr(bar + 1));
    if (!FitsQueueFile(directory, url)) {
        return 0;
    }
    std::string written = url;
    if (written.size() >= 2 && written.compare(written.size() - 2, 2, "\r\n") == 0) {
        written.resize(written.size() - 2);
    }
    // The file reader hands each line over without its CR LF.
    QueueRecordFields back;
    SplitQueueLine(MakeQueueRecord("12/24/26 21:00", directory, "Awaiting_command", written), back);
    if (back.directory != directory || back.storedUrl != written) {
        __builtin_trap();
    }
    return 0;
}
