#include "http/chunked_body.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "url/hex_digit.h"

namespace {

// Extensions and trailers carry nothing the file needs; past this many bytes they are no framing.
constexpr int64_t MAX_FRAMING_BYTES = 65536;

}  // namespace

void ChunkedBody::end_size_line() {
    sawDigit_ = false;
    if (chunkLeft_ == 0) {
        phase_ = Phase::trailer;
        lineEmpty_ = true;
    } else {
        phase_ = Phase::data;
    }
}

void ChunkedBody::end_trailer_line() {
    phase_ = lineEmpty_ ? Phase::ended : Phase::trailer;
    lineEmpty_ = true;
}

bool ChunkedBody::take_framing(char c) {
    switch (phase_) {
        case Phase::size:
            if (const int digit = HexDigitValue(c); digit >= 0) {
                if (chunkLeft_ > (std::numeric_limits<int64_t>::max() >> 4)) {
                    return false;
                }
                chunkLeft_ = chunkLeft_ * 16 + digit;
                sawDigit_ = true;
                return true;
            }
            if (!sawDigit_) {
                return false;
            }
            if (c == ';' || c == ' ' || c == '\t') {
                phase_ = Phase::extension;
            } else if (c == '\r') {
                phase_ = Phase::sizeLineFeed;
            } else if (c == '\n') {
                end_size_line();
            } else {
                return false;
            }
            return true;
        case Phase::extension:
            if (c == '\r') {
                phase_ = Phase::sizeLineFeed;
            } else if (c == '\n') {
                end_size_line();
            }
            return ++framingBytes_ <= MAX_FRAMING_BYTES;
        case Phase::sizeLineFeed:
            end_size_line();
            return c == '\n';
        case Phase::dataEnd:
            if (c == '\r') {
                phase_ = Phase::dataLineFeed;
                return true;
            }
            phase_ = Phase::size;
            return c == '\n';
        case Phase::dataLineFeed:
            phase_ = Phase::size;
            return c == '\n';
        case Phase::trailer:
            if (c == '\r') {
                phase_ = Phase::trailerLineFeed;
            } else if (c == '\n') {
                end_trailer_line();
            } else {
                lineEmpty_ = false;
            }
            return ++framingBytes_ <= MAX_FRAMING_BYTES;
        case Phase::trailerLineFeed:
            end_trailer_line();
            return c == '\n';
        case Phase::data:
        case Phase::ended:
        case Phase::broken:
            break;
    }
    return false;
}

BodyState ChunkedBody::decode(char* bytes, size_t count, size_t& kept) {
    kept = 0;
    size_t at = 0;
    while (at < count && phase_ != Phase::ended && phase_ != Phase::broken) {
        if (phase_ == Phase::data) {
            // The data moves towards the front, over framing already taken: never past unread bytes.
            const size_t run =
                static_cast<size_t>(std::min<int64_t>(chunkLeft_, static_cast<int64_t>(count - at)));
            std::memmove(bytes + kept, bytes + at, run);
            kept += run;
            at += run;
            chunkLeft_ -= static_cast<int64_t>(run);
            if (chunkLeft_ == 0) {
                phase_ = Phase::dataEnd;
            }
        } else if (!take_framing(bytes[at++])) {
            phase_ = Phase::broken;
        }
    }
    return state();
}

BodyState ChunkedBody::state() const {
    switch (phase_) {
        case Phase::ended:
            return BodyState::ended;
        case Phase::broken:
            return BodyState::broken;
        default:
            return BodyState::partial;
    }
}
