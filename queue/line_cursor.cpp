#include "queue/line_cursor.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"

namespace {

constexpr int MAX_LINE_BYTES = LINE_BUFFER_SIZE - 1;
// The first read is small, since the walk mostly wants line 0; later ones grow to the largest.
constexpr size_t FIRST_BLOCK_SIZE = 4 * 1024;
constexpr size_t BLOCK_SIZE = 64 * 1024;

}  // namespace

int TakeLine(const char* bytes, int available, int* taken) {
    *taken = 0;
    if (available <= 0) {
        return -2;
    }
    const void* lineFeed = std::memchr(bytes, '\n', static_cast<size_t>(available));
    // Up to and with the LF, else everything there (at most 1023 bytes).
    *taken = lineFeed ? static_cast<int>(static_cast<const char*>(lineFeed) - bytes) + 1 : available;
    if (lineFeed && *taken == 1) {
        return 0;
    }
    // The last byte taken stands for the line end even when it is none (a full 1023 bytes), except at
    // the end of the file; a CR before it goes with it.
    const int last = lineFeed || available == MAX_LINE_BYTES ? *taken - 1 : *taken;
    return last > 0 && bytes[last - 1] == '\r' ? last - 1 : last;
}

LineCursor::LineCursor(HFILE file) : file_(file), position_(_llseek(file, 0, FILE_CURRENT)) {
    end_ = position_ < 0;
}

void LineCursor::fill() {
    if (end_ || block_.size() - at_ >= static_cast<size_t>(MAX_LINE_BYTES)) {
        return;
    }
    block_.erase(0, at_);
    at_ = 0;
    const size_t kept = block_.size();
    const size_t wanted = std::min(BLOCK_SIZE, std::max(FIRST_BLOCK_SIZE, 2 * block_.capacity()));
    block_.resize(kept + wanted);
    const long got = _hread(file_, block_.data() + kept, static_cast<long>(wanted));
    block_.resize(kept + static_cast<size_t>(got > 0 ? got : 0));
    end_ = got <= 0;
}

int LineCursor::next(std::string* text) {
    fill();
    const size_t there = block_.size() - at_;
    const int available =
        static_cast<int>(there < static_cast<size_t>(MAX_LINE_BYTES) ? there : MAX_LINE_BYTES);
    int taken = 0;
    const int length = TakeLine(block_.data() + at_, available, &taken);
    if (length > 0) {
        text->assign(block_, at_, static_cast<size_t>(length));
    } else {
        text->clear();
    }
    at_ += static_cast<size_t>(taken);
    position_ += taken;
    return length;
}
