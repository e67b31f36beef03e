#include "ftp/remote_time.h"

#include <string_view>

#include "entry/server_time.h"

namespace {

constexpr int TIME_FOLLOWS = 213;

int digits_at(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool is_fraction(std::string_view rest) {
    if (rest.empty()) {
        return true;
    }
    return rest.size() > 1 && rest[0] == '.' &&
           rest.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

}  // namespace

int64_t TimeFromMdtmReply(const FtpReply& reply) {
    std::string_view text = reply.text;
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (reply.code != TIME_FOLLOWS || text.size() < 14 || !is_fraction(text.substr(14))) {
        return NO_SERVER_TIME;
    }
    const int fields[6] = {digits_at(text, 0, 4), digits_at(text, 4, 2),  digits_at(text, 6, 2),
                           digits_at(text, 8, 2), digits_at(text, 10, 2), digits_at(text, 12, 2)};
    for (const int field : fields) {
        if (field < 0) {
            return NO_SERVER_TIME;
        }
    }
    return UtcSecondsOf(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}
