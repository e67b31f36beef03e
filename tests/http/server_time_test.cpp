// The server's times as HTTP and FTP write them, read into seconds since 1970 UTC.
#include <gtest/gtest.h>

#include "entry/server_time.h"
#include "ftp/remote_time.h"
#include "http/http_date.h"

namespace {

// 1994-11-06 08:49:37 UTC
constexpr int64_t NOV_6_1994 = 784111777;

// One row of the HTTP date table; a text that must be refused has NO_SERVER_TIME as its seconds,
// and the name identifies the row when a check fails.
struct DateCase {
    const char* name;
    const char* text;
    int64_t seconds;
};

// The first three rows write one moment in three forms. Two-digit years fall on both sides of
// 2000: 94 is 1994 and 21 is 2021. The impossible days carry the weekday of the day they would
// roll over to, 1 March 2023 and 1 May 2024, so the weekday gives no hint that they are wrong.
const DateCase HTTP_DATES[] = {
    {.name = "fixed_form", .text = "Sun, 06 Nov 1994 08:49:37 GMT", .seconds = NOV_6_1994},
    {.name = "obsolete_dashes", .text = "Sunday, 06-Nov-94 08:49:37 GMT", .seconds = NOV_6_1994},
    {.name = "obsolete_asctime", .text = "Sun Nov  6 08:49:37 1994", .seconds = NOV_6_1994},
    {.name = "leap_day", .text = "Thu, 29 Feb 2024 00:00:00 GMT", .seconds = 1709164800},
    {.name = "two_digit_year_after_2000", .text = "Friday, 01-Jan-21 00:00:00 GMT", .seconds = 1609459200},
    {.name = "no_leap_day_in_2023", .text = "Wed, 29 Feb 2023 00:00:00 GMT", .seconds = NO_SERVER_TIME},
    {.name = "thirty_first_of_april", .text = "Wed, 31 Apr 2024 00:00:00 GMT", .seconds = NO_SERVER_TIME},
    {.name = "hour_25", .text = "Sun, 06 Nov 1994 25:49:37 GMT", .seconds = NO_SERVER_TIME},
    {.name = "other_zone", .text = "Sun, 06 Nov 1994 08:49:37 CET", .seconds = NO_SERVER_TIME},
    {.name = "month_in_lower_case", .text = "Sun, 06 nov 1994 08:49:37 GMT", .seconds = NO_SERVER_TIME},
    {.name = "before_1970", .text = "Mon, 01 Jan 1968 00:00:00 GMT", .seconds = NO_SERVER_TIME},
    {.name = "number_of_seconds", .text = "784111777", .seconds = NO_SERVER_TIME},
    {.name = "garbage", .text = "yesterday, around noon", .seconds = NO_SERVER_TIME},
    {.name = "empty", .text = "", .seconds = NO_SERVER_TIME},
    {.name = "overlong_year", .text = "Sun, 06 Nov 199400 08:49:37 GMT", .seconds = NO_SERVER_TIME},
};

TEST(ServerTimeTest, http_dates_read_in_all_three_forms_and_nothing_else) {
    for (const DateCase& c : HTTP_DATES) {
        EXPECT_EQ(ParseHttpDate(c.text), c.seconds) << c.name;
    }
}

// The reply is a code with its text, because both decide whether a time is read.
struct MdtmCase {
    const char* name;
    FtpReply reply;
    int64_t seconds;
};

// The digits are year, month, day, hour, minute and second, 14 in all: 19941106084937 is 08:49:37
// on 6 November 1994. A fraction is dropped, not rounded, and one trailing blank does no harm. The
// refused row has valid digits, so its code 550 alone rules it out.
const MdtmCase MDTM_REPLIES[] = {
    {.name = "plain", .reply = {213, "19941106084937"}, .seconds = NOV_6_1994},
    {.name = "fraction", .reply = {213, "19941106084937.250"}, .seconds = NOV_6_1994},
    {.name = "trailing_blank", .reply = {213, "19941106084937 "}, .seconds = NOV_6_1994},
    {.name = "refused", .reply = {550, "19941106084937"}, .seconds = NO_SERVER_TIME},
    {.name = "short", .reply = {213, "199411060849"}, .seconds = NO_SERVER_TIME},
    {.name = "words_after", .reply = {213, "19941106084937 UTC"}, .seconds = NO_SERVER_TIME},
    {.name = "empty_fraction", .reply = {213, "19941106084937."}, .seconds = NO_SERVER_TIME},
    {.name = "month_13", .reply = {213, "19941306084937"}, .seconds = NO_SERVER_TIME},
    {.name = "letters", .reply = {213, "1994110608493x"}, .seconds = NO_SERVER_TIME},
    {.name = "text_of_a_refusal", .reply = {213, "File not found"}, .seconds = NO_SERVER_TIME},
};

TEST(ServerTimeTest, mdtm_replies_read_as_utc_or_not_at_all) {
    for (const MdtmCase& c : MDTM_REPLIES) {
        EXPECT_EQ(TimeFromMdtmReply(c.reply), c.seconds) << c.name;
    }
}

// The second argument is the present time. A server time equal to it still counts, one second
// later does not.
TEST(ServerTimeTest, a_time_ahead_of_the_clock_or_missing_is_not_used) {
    EXPECT_TRUE(IsUsableServerTime(NOV_6_1994, NOV_6_1994));
    EXPECT_FALSE(IsUsableServerTime(NOV_6_1994 + 1, NOV_6_1994));
    EXPECT_FALSE(IsUsableServerTime(NO_SERVER_TIME, NOV_6_1994));
}

}  // namespace
