/*
 * Reads a date by breaking it into words and telling the forms apart by their number: six words
 * ending in GMT, or five ending in a four-character year. The small readers return -1 for what
 * they cannot read, and seconds_of is the one place that turns a negative part into
 * NO_SERVER_TIME. The weekday is not checked.
 */
#include "http/http_date.h"

#include <array>
#include <string>
#include <vector>

#include "entry/server_time.h"

namespace {

// Blanks, commas and hyphens all separate, and a run of them counts as one. "Sunday, 06-Nov-94
// 08:49:37 GMT" thus gives the same six positions as the fixed form, and the double blank in "Nov
// 6" adds no empty word.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find_first_not_of(" ,-", i);
        if (start == std::string_view::npos) {
            break;
        }
        const size_t end = std::min(text.find_first_of(" ,-", start), text.size());
        words.push_back(text.substr(start, end - start));
        i = end;
    }
    return words;
}

// Digits only, at most `maxDigits` of them; -1 otherwise.
int read_digits(std::string_view word, size_t maxDigits) {
    // The length limit also keeps the sum below from overflowing; fewer digits are accepted, such
    // as the day "6".
    if (word.empty() || word.size() > maxDigits) {
        return -1;
    }
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Months count from 1, and the letter case must match: "Nov" gives 11, "nov" gives -1.
int read_month(std::string_view word) {
    static constexpr std::array<std::string_view, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (size_t i = 0; i < MONTHS.size(); ++i) {
        if (word == MONTHS[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

struct ClockTime {
    int hour = -1;
    int minute = -1;
    int second = -1;
};

ClockTime read_clock(std::string_view word) {
    // The fixed width makes the substr positions below valid. Only the layout and the digits are
    // checked here, not the range of each part.
    if (word.size() != 8 || word[2] != ':' || word[5] != ':') {
        return {};
    }
    return {read_digits(word.substr(0, 2), 2), read_digits(word.substr(3, 2), 2),
            read_digits(word.substr(6, 2), 2)};
}

// A two-digit year of the obsolete form: the nearest century that does not put it far ahead.
int full_year(int year, size_t digits) {
    if (digits == 4) {
        return year;
    }
    // 94 becomes 1994 and 25 becomes 2025; the split lies between 69 (2069) and 70 (1970).
    return year < 70 ? 2000 + year : 1900 + year;
}

int64_t seconds_of(int year, int month, int day, const ClockTime& clock) {
    if (year < 0 || month < 0 || day < 0 || clock.hour < 0 || clock.minute < 0 || clock.second < 0) {
        return NO_SERVER_TIME;
    }
    return UtcSecondsOf(year, month, day, clock.hour, clock.minute, clock.second);
}

}  // namespace

int64_t ParseHttpDate(std::string_view text) {
    const std::vector<std::string_view> words = split_words(text);
    // weekday, day, month, year, clock, "GMT"
    if (words.size() == 6 && words[5] == "GMT") {
        const int year = read_digits(words[3], 4);
        // read_digits also accepts one or three digits, which are no year in either form.
        if (words[3].size() != 4 && words[3].size() != 2) {
            return NO_SERVER_TIME;
        }
        // An unreadable year must bypass full_year, which would turn -1 with two digits into 2000
        // - 1 = 1999, a year that passes as valid.
        return seconds_of(year < 0 ? -1 : full_year(year, words[3].size()), read_month(words[2]),
                          read_digits(words[1], 2), read_clock(words[4]));
    }
    // weekday, month, day, clock, year
    if (words.size() == 5 && words[4].size() == 4) {
        return seconds_of(read_digits(words[4], 4), read_month(words[1]), read_digits(words[2], 2),
                          read_clock(words[3]));
    }
    return NO_SERVER_TIME;
}
