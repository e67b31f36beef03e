/*
 * Turns a SIZE reply into a byte count and chooses between that count and the announced one.
 */
#include "ftp/remote_size.h"

namespace {

constexpr int SIZE_FOLLOWS = 213;

}  // namespace

int64_t SizeFromReply(const FtpReply& reply) {
    if (reply.code != SIZE_FOLLOWS) {
        return UNKNOWN_SIZE;
    }
    size_t end = reply.text.find_last_not_of(' ');
    if (end == std::string::npos) {
        return UNUSABLE_SIZE;
    }
    int64_t size = 0;
    for (size_t i = 0; i <= end; ++i) {
        const char c = reply.text[i];
        // Tested before multiplying, so size * 10 plus the digit cannot overflow:
        // 9223372036854775807 is taken, 9223372036854775808 is refused.
        if (c < '0' || c > '9' || size > (INT64_MAX - (c - '0')) / 10) {
            return UNUSABLE_SIZE;
        }
        size = size * 10 + (c - '0');
    }
    return size;
}

int64_t RemoteFileSize(int64_t sizeReply, std::optional<int64_t> announced, int64_t offset) {
    if (sizeReply >= 0) {
        return sizeReply;
    }
    return offset == 0 && announced ? *announced : UNKNOWN_SIZE;
}
