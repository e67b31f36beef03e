/*
 * Reads the size out of a reply such as "file (1234 bytes)": shown becomes "1234 ", the
 * upper-cased text between the last '(' and "BYTES", and bytes becomes 1234.
 */
#include "ftp/announced_size.h"

#include "platform/kernel/letter_case.h"
#include "url/url.h"

std::optional<AnnouncedSize> FindAnnouncedSize(const std::string& replyText) {
    const std::string upper = upper_case(replyText);
    const size_t open = upper.rfind('(');
    // Looking only after the '(' lets a file name with "bytes" in it stand before it.
    const size_t word = open == std::string::npos ? open : upper.find("BYTES", open);
    if (word == std::string::npos) {
        return std::nullopt;
    }
    AnnouncedSize size{upper.substr(open + 1, word - open - 1), 0};
    std::string number = size.shown;
    TrimLeadingBlanks(number);
    int64_t value = 0;
    for (size_t i = 0; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        const int digit = number[i] - '0';
        // Tested before multiplying, so a number past INT64_MAX gives no size instead of
        // overflowing.
        if (value > (INT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    // Text without leading digits still counts as an announced size, of 0 bytes.
    size.bytes = value;
    return size;
}
