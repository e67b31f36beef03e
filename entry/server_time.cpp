/*
 * Counts a checked UTC calendar time into seconds by integer arithmetic alone, independent of the
 * local time zone, and judges such a time against a clock value the caller passes.
 */
#include "entry/server_time.h"

namespace {

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes DAYS; UtcSecondsOf tests it before calling.
int days_in_month(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : DAYS[month - 1];
}

// Days from 1970-01-01 to the date, counted over the proleptic Gregorian calendar.
int64_t days_since_epoch(int year, int month, int day) {
    // Years are counted from March, so the leap day comes last: 1970-01-01 falls in year 1969 as
    // day 306, and the sum below gives 719468 - 719468 = 0.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = y / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

int64_t UtcSecondsOf(int year, int month, int day, int hour, int minute, int second) {
    // A leap second (60) counts as the last second of its minute.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 60) {
        return NO_SERVER_TIME;
    }
    const int64_t seconds = hour * 3600 + minute * 60 + (second == 60 ? 59 : second);
    return days_since_epoch(year, month, day) * 86400 + seconds;
}

bool IsUsableServerTime(int64_t serverTime, int64_t now) {
    return serverTime >= 0 && serverTime <= now;
}
