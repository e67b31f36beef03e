// The texts of a batch run: the progress line, the final line of an entry and the summary.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/batch/entry_report.h"
#include "app/batch/exchange_lines.h"
#include "app/batch/progress_line.h"
#include "app/batch/rate_meter.h"
#include "app/batch/run_summary.h"
#include "app/batch/terminal_text.h"

namespace {

constexpr int64_t MiB = 1024 * 1024;
constexpr int64_t GiB = 1024 * MiB;

TEST(ProgressLineTest, units_and_durations_read_at_a_glance) {
    const std::vector<std::pair<int64_t, std::string>> units{{0, "0 B"},
                                                             {1023, "1023 B"},
                                                             {1024, "1.00 KiB"},
                                                             {1536, "1.50 KiB"},
                                                             {10 * MiB, "10.0 MiB"},
                                                             {300000000, "286.1 MiB"},
                                                             {5 * GiB, "5.00 GiB"},
                                                             {2048 * GiB, "2.00 TiB"}};
    for (const auto& [bytes, text] : units) {
        EXPECT_EQ(ByteUnits(bytes), text) << bytes;
    }
    EXPECT_EQ(Duration(0), "00:00:00");
    EXPECT_EQ(Duration(3723), "01:02:03");
    EXPECT_EQ(Duration(360000), "100:00:00");
}

TEST(ProgressLineTest, fits_the_width_leaving_out_bar_then_time_then_rate) {
    // Half of 300 MB at 10 MiB/s: 143 MiB to go, 15 s.
    const ProgressFigures half{150000000, 300000000, 10 * MiB};
    const std::vector<std::pair<int, std::string>> cases{
        {120,
         " 50% [===================>                  ]  143.1 MiB / 286.1 MiB  10.0 MiB/s  eta 00:00:15"},
        {70, " 50% [======>     ]  143.1 MiB / 286.1 MiB  10.0 MiB/s  eta 00:00:15"},
        {60, " 50%  143.1 MiB / 286.1 MiB  10.0 MiB/s  eta 00:00:15"},
        {50, " 50%  143.1 MiB / 286.1 MiB  10.0 MiB/s"},
        {30, " 50%  143.1 MiB / 286.1 MiB"},
        {12, " 50%"},
        {3, " 5"},
    };
    for (const auto& [width, line] : cases) {
        const std::string shown = ProgressLine(half, width);
        EXPECT_EQ(shown, line) << width;
        EXPECT_LT(static_cast<int>(shown.size()), width) << width;
    }
}

TEST(ProgressLineTest, sizes_past_32_bits_an_unknown_size_and_the_end) {
    EXPECT_EQ(ProgressLine({4 * GiB + GiB / 2, 5 * GiB, 100 * MiB}, 60),
              " 90% [==>]  4.50 GiB / 5.00 GiB  100.0 MiB/s  eta 00:00:06");
    EXPECT_EQ(ProgressLine({3 * MiB, 0, 0}, 80), "3.00 MiB  --/s");
    EXPECT_EQ(ProgressLine({300000000, 300000000, 0}, 60),
              "100% [========]  286.1 MiB / 286.1 MiB  --/s  eta 00:00:00");
    EXPECT_EQ(ProgressLine({1000, 1000, 0}, 1), "");
}

TEST(RateMeterTest, rate_of_the_last_seconds_and_the_average_across_a_clock_wrap) {
    RateMeter meter;
    const uint32_t start = 0xFFFFF000u;  // the tick count wraps 4 s later
    meter.add(start, 0);
    meter.add(start + 400, 400000);
    EXPECT_EQ(meter.current(), 0);  // less than half a second seen
    meter.add(start + 1000, 1000000);
    EXPECT_EQ(meter.current(), 1000000);
    // The first seconds were fast, the last ones slow: the current rate follows the slow ones.
    for (uint32_t second = 2; second <= 8; ++second) {
        meter.add(start + second * 1000, 1000000 + (second - 1) * 100000);
    }
    EXPECT_EQ(meter.current(), 100000);
    EXPECT_EQ(meter.average(), 1700000 / 8);
    meter.reset();
    EXPECT_EQ(meter.average(), 0);
}

TEST(TerminalTextTest, controls_and_broken_utf8_are_escaped_and_valid_utf8_stays) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain\ttab", "plain\ttab"},
        {"a\x1b[2Jb\x7f", "a\\x1b[2Jb\\x7f"},
        {"gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80",
         "gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\x9b"
         "2J",
         "\\x9b2J"},  // CSI as one byte
        {"\xc2\x9b"
         "2J \xc2\x85",
         "\\xc2\\x9b2J \\xc2\\x85"},                              // U+009B and U+0085 as UTF-8
        {"\xc2\xa0", "\xc2\xa0"},                                 // U+00A0 is the first after them
        {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},  // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                      // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},             // past U+10FFFF
        {"\xff\xfe", "\\xff\\xfe"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},  // a sequence that the end cuts
        {"\xe2\x82x", "\\xe2\\x82x"},        // one that a plain byte cuts
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(TerminalText(text), shown) << shown;
    }
}

std::string line(const std::string& status, const std::string& url) {
    return "12/24/26 21:05\t" + status + "\t" + url;
}

TEST(EntryReportTest, the_result_in_words_with_the_status_word_and_where_the_file_went) {
    const std::string before = line("Awaiting_command", "http://ann:******@h/big.bin");
    struct Case {
        EntryEnding ending;
        EntryEnd end;
        std::string text;
    };
    const std::vector<Case> cases{
        {{false, before, std::nullopt, "", "/dl/big.bin"},
         EntryEnd::received,
         "http://ann:******@h/big.bin: received, saved as /dl/big.bin"},
        {{false, before, std::nullopt, "File Exists", "/dl/big.bin"},
         EntryEnd::skipped,
         "http://ann:******@h/big.bin: skipped: File Exists, already in /dl/big.bin"},
        {{true, before, std::nullopt, "", ""}, EntryEnd::sent, "http://ann:******@h/big.bin: sent"},
        {{false, before, line("No_such_file", "http://ann:******@h/big.bin"), "HTTP 404 Not Found", ""},
         EntryEnd::failed,
         "http://ann:******@h/big.bin: failed: No_such_file (HTTP 404 Not Found)"},
        {{false, before, line("Lost_Connection_(042%)", "http://ann:******@h/big.bin"), "Receiving", ""},
         EntryEnd::failed,
         "http://ann:******@h/big.bin: failed: Lost_Connection_(042%)"},
        // A redirection: the entry holds another URL, with a new stamp, and is taken again.
        {{false, before, "12/24/26 21:06\tAwaiting_command\thttp://h/moved.bin", "", ""},
         EntryEnd::takenAgain,
         ""},
    };
    for (const Case& c : cases) {
        const EntryReport report = ReportEntry(c.ending);
        EXPECT_EQ(report.end, c.end) << c.text;
        EXPECT_EQ(report.line, c.text);
    }
}

TEST(RunSummaryTest, counts_each_entry_once_with_its_last_ending) {
    const auto report = [](EntryEnd end, const std::string& key) { return EntryReport{end, "", key}; };
    RunSummary summary;
    EXPECT_EQ(summary.text(0), "0 entries; 0 remain in the list");
    summary.add(report(EntryEnd::failed, "a"));
    EXPECT_EQ(summary.text(1), "1 entry: 1 failed; 1 remains in the list");
    summary.add(report(EntryEnd::received, "a"));  // a repeat pass got it
    summary.add(report(EntryEnd::failed, "b"));
    summary.add(report(EntryEnd::failed, "c"));
    summary.add(report(EntryEnd::skipped, "d"));
    summary.add(report(EntryEnd::takenAgain, "e"));
    EXPECT_EQ(summary.text(2), "4 entries: 1 received, 1 skipped, 2 failed; 2 remain in the list");
}

}  // namespace

namespace {

TEST(ExchangeLineTest, passwords_and_authorization_never_show) {
    const std::vector<std::tuple<bool, std::string, std::optional<std::string>>> cases{
        {true, "GET /private/a.txt HTTP/1.0\r\n", "> GET /private/a.txt HTTP/1.0"},
        {false, "HTTP/1.1 404 Not Found\r\n", "< HTTP/1.1 404 Not Found"},
        {true, "USER qtest\r\n", "> USER qtest"},
        {true, "PASS qtest-pw\r\n", "> PASS ****"},
        {true, "pass qtest-pw", "> PASS ****"},
        {true, "Authorization: Basic cXRlc3Q6cXRlc3QtcHc=", std::nullopt},
        {true, "proxy-authorization: Basic cXRlc3Q6cXRlc3QtcHc=", std::nullopt},
        {false, "230 Login successful.", "< 230 Login successful."},
        {true, "GET ftp://qtest:qtest-pw@127.0.0.1:21/f HTTP/1.0",
         "> GET ftp://qtest:****@127.0.0.1:21/f HTTP/1.0"},
        {true, "GET http://h/a@b HTTP/1.0", "> GET http://h/a@b HTTP/1.0"},
    };
    for (const auto& [sent, line, shown] : cases) {
        EXPECT_EQ(ExchangeLine(sent, line), shown) << line;
    }
}

}  // namespace
