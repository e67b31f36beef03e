/*
 * Converts line ends byte by byte, each direction carrying one flag across blocks; the reader's
 * finish must follow its last block, or a CR still held is lost.
 */
#include "entry/text_line_ends.h"

size_t WireTextReader::convert(const char* wire, size_t count, char* local) {
    size_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = wire[i];
        // A CR is written only once the next byte proves not to be LF: CR CR LF gives CR LF.
        if (heldReturn_ && c != '\n') {
            local[out++] = '\r';
        }
        heldReturn_ = c == '\r';
        if (!heldReturn_) {
            local[out++] = c;
        }
    }
    return out;
}

size_t WireTextReader::finish(char* local) {
    const bool held = heldReturn_;
    heldReturn_ = false;
    if (held) {
        local[0] = '\r';
    }
    return held ? 1 : 0;
}

size_t WireTextWriter::convert(const char* local, size_t count, char* wire) {
    size_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = local[i];
        if (c == '\n' && !afterReturn_) {
            wire[out++] = '\r';
        }
        wire[out++] = c;
        afterReturn_ = c == '\r';
    }
    return out;
}
