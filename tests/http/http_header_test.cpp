#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/http_header.h"

namespace {

// What the reader does: collect the pieces, re-examine the text after each one, stop at the first
// result other than "read on", and decide once more when the connection has closed.
struct ReadResult {
    HttpAnswer answer;
    AnswerOutcome outcome;
    std::string collected;
    size_t piecesRead = 0;
};

ReadResult read_answer(const std::vector<std::string>& pieces, int64_t requestedOffset) {
    ReadResult read;
    for (const std::string& piece : pieces) {
        read.collected += piece;
        read.piecesRead += 1;
        read.answer = ParseHttpHeader(read.collected);
        read.outcome = DecideAnswer(read.answer, requestedOffset, false);
        if (read.outcome.result != HttpResult::headerIncomplete) {
            return read;
        }
    }
    read.answer = ParseHttpHeader(read.collected);
    read.outcome = DecideAnswer(read.answer, requestedOffset, true);
    return read;
}

struct AnswerCase {
    const char* name;
    std::string header;  // up to and with the empty line, when `complete`
    std::string body;
    bool complete;
    int64_t requestedOffset;
    int statusCode;
    HttpResult result;
    bool markNoSuchFile;
    int16_t resuming;
    int64_t fileSize;
    const char* location;
    bool partialWrong = false;
    bool askWhole = false;
    const char* unreadableField = "";
    bool chunked = false;
};

const std::string OK_300 = "HTTP/1.0 200 OK\r\nContent-Length: 300\r\nContent-Type: text/plain\r\n\r\n";
const std::string PARTIAL_FROM_512 =
    "HTTP/1.1 206 Partial Content\r\nServer: nginx\r\nContent-Length: 300\r\n"
    "Content-Range: bytes 512-811/812\r\nConnection: close\r\n\r\n";
const std::string NOT_FOUND = "HTTP/1.1 404 Not Found\r\nContent-Length: 153\r\n\r\n";
const std::string COMPLETE_512 =
    "HTTP/1.1 416 Requested Range Not Satisfiable\r\nContent-Range: bytes */512\r\nContent-Length: "
    "190\r\n\r\n";

const AnswerCase ANSWER_CASES[] = {
    {"ok_with_length", OK_300, "first body bytes", true, 0, 200, HttpResult::bodyFollows, false, 0, 300, ""},
    {"ok_with_range_sent_starts_anew", OK_300, "abc", true, 512, 200, HttpResult::bodyFollows, false, 0, 300,
     ""},
    {"ok_without_length_to_range_starts_anew", "HTTP/1.0 200 OK\r\n\r\n", "abc", true, 512, 200,
     HttpResult::bodyFollows, false, 0, -1, ""},
    {"lf_only_header_before_crlf_in_body", "HTTP/1.0 200 OK\nContent-Length: 8\n\n", "ab\r\n\r\ncd", true, 0,
     200, HttpResult::bodyFollows, false, 0, 8, ""},
    {"partial_from_512", PARTIAL_FROM_512, "xyz", true, 512, 206, HttpResult::bodyFollows, false, 1, 812, ""},
    {"partial_without_content_range", "HTTP/1.1 206 Partial Content\r\nContent-Length: 300\r\n\r\n", "", true,
     512, 206, HttpResult::bodyFollows, false, 1, 812, ""},
    {"partial_without_length_takes_the_range_total",
     "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 512-811/812\r\n\r\n", "", true, 512, 206,
     HttpResult::bodyFollows, false, 1, 812, ""},
    {"partial_from_other_offset_fails_ranged",
     "HTTP/1.1 206 Partial Content\r\nContent-Length: 812\r\nContent-Range: bytes 0-811/812\r\n\r\n", "x",
     true, 512, 206, HttpResult::failed, false, 1, -1, "", true},
    {"partial_short_of_its_total_fails",
     "HTTP/1.1 206 Partial Content\r\nContent-Length: 300\r\nContent-Range: bytes 512-811/5000\r\n\r\n", "x",
     true, 512, 206, HttpResult::failed, false, 1, -1, ""},
    {"partial_length_other_than_its_range_fails",
     "HTTP/1.1 206 Partial Content\r\nContent-Length: 200\r\nContent-Range: bytes 512-811/812\r\n\r\n", "x",
     true, 512, 206, HttpResult::failed, false, 1, -1, ""},
    {"partial_past_4_gib",
     "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5000000000-5000000009/5000000010\r\n\r\n", "",
     true, 5000000000, 206, HttpResult::bodyFollows, false, 1, 5000000010, ""},
    {"partial_unasked_from_start_is_whole_file",
     "HTTP/1.1 206 Partial Content\r\nContent-Length: 812\r\nContent-Range: bytes 0-811/812\r\n\r\n", "x",
     true, 0, 206, HttpResult::bodyFollows, false, 0, 812, ""},
    {"redirect_to_ftp", "HTTP/1.1 302 Moved Temporarily\r\nLocation: ftp://h/f\r\n\r\n", "<html>", true, 0,
     302, HttpResult::redirected, false, 0, -1, "ftp://h/f"},
    {"relative_location_blanks_trimmed", "HTTP/1.1 301 Moved Permanently\r\nlocation:/new/path \r\n\r\n", "",
     true, 0, 301, HttpResult::redirected, false, 0, -1, "/new/path"},
    {"location_name_only", "HTTP/1.1 302 Found\r\nLocation: file.zip\r\n\r\n", "", true, 0, 302,
     HttpResult::redirected, false, 0, -1, "file.zip"},
    {"redirect_without_location_fails", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", "", true, 0, 302,
     HttpResult::failed, true, 0, -1, ""},
    {"redirect_with_empty_location_fails", "HTTP/1.1 303 See Other\r\nLocation: \r\n\r\n", "", true, 0, 303,
     HttpResult::failed, true, 0, -1, ""},
    {"not_found", NOT_FOUND, "<html>", true, 0, 404, HttpResult::notFound, true, 0, -1, ""},
    {"not_found_ranged_keeps_resuming", NOT_FOUND, "<html>", true, 512, 404, HttpResult::notFound, true, 1,
     -1, ""},
    {"server_error", "HTTP/1.1 500 Internal Server Error\r\n\r\n", "", true, 0, 500, HttpResult::failed, true,
     0, -1, ""},
    {"complete_file_416", COMPLETE_512, "<html>", true, 512, 416, HttpResult::bodyFollows, false, 1, 512, ""},
    {"unsatisfiable_416_other_size", COMPLETE_512, "<html>", true, 600, 416, HttpResult::failed, false, 1, -1,
     "", true},
    {"unsatisfiable_416_without_size_asks_whole",
     "HTTP/1.1 416 Requested Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n", "", true, 512, 416,
     HttpResult::failed, false, 1, -1, "", false, true},
    {"unavailable_ranged_keeps_the_file", "HTTP/1.1 503 Service Unavailable\r\n\r\n", "", true, 512, 503,
     HttpResult::failed, true, 1, -1, ""},
    {"unsatisfiable_416_unasked", COMPLETE_512, "", true, 0, 416, HttpResult::failed, true, 0, -1, ""},
    {"body_lines_are_not_header_lines", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n",
     "Content-Length: 9\r\nLocation: x\r\n", true, 0, 200, HttpResult::bodyFollows, false, 0, 5, ""},
    {"field_names_in_any_case_at_line_start",
     "HTTP/1.0 200 OK\r\nX-Content-Length: 9\r\ncontent-LENGTH:   42  \r\n\r\n", "", true, 0, 200,
     HttpResult::bodyFollows, false, 0, 42, ""},
    {"length_beyond_32_bits", "HTTP/1.0 200 OK\r\nContent-Length: 3000000000\r\n\r\n", "", true, 0, 200,
     HttpResult::bodyFollows, false, 0, 3000000000, ""},
    {"conflicting_lengths_fail", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\nContent-Length: 5\r\n\r\n",
     "hello", true, 0, 200, HttpResult::failed, false, 0, -1, ""},
    {"repeated_length_counts_once", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n",
     "hello", true, 0, 200, HttpResult::bodyFollows, false, 0, 5, ""},
    {"interim_answers_are_passed_over",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: "
     "5\r\n\r\n",
     "hello", true, 0, 200, HttpResult::bodyFollows, false, 0, 5, ""},
    {"interim_answer_alone_is_no_answer", "HTTP/1.1 100 Continue\r\n\r\n", "", false, 0, 0,
     HttpResult::failed, false, 0, -1, ""},
    {"unreadable_status_line_fails", "garbage\r\nContent-Length: 3\r\n\r\n", "abc", true, 0, 0,
     HttpResult::failed, false, 0, -1, ""},
    // Only a three-digit code from 100 to 599 is a status; a shorter one is no interim answer.
    {"status_of_two_digits_is_unreadable", "HTTP/1.0 30 Moved\r\nLocation: /x\r\n\r\n", "", true, 0, 0,
     HttpResult::failed, false, 0, -1, "/x"},
    {"status_99_is_unreadable", "HTTP/1.0 99 Wait\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nbody", true, 0, 0,
     HttpResult::failed, false, 0, -1, ""},
    {"status_600_is_unreadable", "HTTP/1.1 600 Odd\r\n\r\n", "", true, 0, 0, HttpResult::failed, false, 0, -1,
     ""},
    {"status_of_four_digits_is_unreadable", "HTTP/1.1 2000 OK\r\n\r\n", "", true, 0, 0, HttpResult::failed,
     false, 0, -1, ""},
    {"status_without_reason", "HTTP/1.0 200\r\nContent-Length: 2\r\n\r\n", "ok", true, 0, 200,
     HttpResult::bodyFollows, false, 0, 2, ""},
    {"status_599_is_an_error", "HTTP/1.1 599 Odd\r\n\r\n", "", true, 0, 599, HttpResult::failed, true, 0, -1,
     ""},
    // A length that does not fit 64 bits is no unknown length: the body cannot be trusted to end.
    {"length_of_2_to_the_63", "HTTP/1.0 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n", "abc", true,
     0, 200, HttpResult::failed, false, 0, -1, "", false, false, "Content-Length: 9223372036854775808"},
    {"length_of_10_to_the_30", "HTTP/1.0 200 OK\r\nContent-Length: 1000000000000000000000000000000\r\n\r\n",
     "abc", true, 0, 200, HttpResult::failed, false, 0, -1, "", false, false,
     "Content-Length: 1000000000000000000000000000000"},
    {"length_that_is_no_number", "HTTP/1.0 200 OK\r\nContent-Length: -3\r\n\r\n", "abc", true, 0, 200,
     HttpResult::failed, false, 0, -1, "", false, false, "Content-Length: -3"},
    {"length_of_2_to_the_63_minus_1_is_a_size",
     "HTTP/1.0 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n", "abc", true, 0, 200,
     HttpResult::bodyFollows, false, 0, 9223372036854775807, ""},
    {"range_total_beyond_64_bits",
     "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 512-811/18446744073709551617\r\n\r\n", "", true,
     512, 206, HttpResult::failed, false, 1, -1, "", false, false,
     "Content-Range: bytes 512-811/18446744073709551617"},
    {"unsatisfiable_416_with_total_beyond_64_bits",
     "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */99999999999999999999\r\n\r\n", "", true,
     512, 416, HttpResult::failed, false, 1, -1, "", false, false,
     "Content-Range: bytes */99999999999999999999"},
    {"unreadable_length_on_a_redirect_is_harmless",
     "HTTP/1.1 302 Found\r\nContent-Length: 1e30\r\nLocation: /x\r\n\r\n", "", true, 0, 302,
     HttpResult::redirected, false, 0, -1, "/x"},
    // Chunks frame the body, whatever a Content-Length beside them says.
    {"chunked_body", "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "5\r\nhello\r\n0\r\n\r\n", true,
     0, 200, HttpResult::bodyFollows, false, 0, -1, "", false, false, "", true},
    {"chunked_beside_a_length",
     "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\ntransfer-encoding: gzip, Chunked\r\n\r\n",
     "", true, 0, 200, HttpResult::bodyFollows, false, 0, -1, "", false, false, "", true},
    {"chunked_partial_takes_the_range_total",
     "HTTP/1.1 206 Partial Content\r\nTransfer-Encoding: chunked\r\nContent-Length: 7\r\n"
     "Content-Range: bytes 512-811/812\r\n\r\n",
     "", true, 512, 206, HttpResult::bodyFollows, false, 1, 812, "", false, false, "", true},
    {"other_transfer_coding_is_no_chunks",
     "HTTP/1.0 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 3\r\n\r\n", "abc", true, 0, 200,
     HttpResult::bodyFollows, false, 0, 3, ""},
    {"early_close", "HTTP/1.0 200 OK\r\nContent-Len", "", false, 0, 0, HttpResult::failed, false, 0, -1, ""},
    {"early_close_ranged", "HTTP/1.1 206 Partial Content\r\n", "", false, 512, 0, HttpResult::failed, false,
     1, -1, ""},
    {"closed_before_anything", "", "", false, 0, 0, HttpResult::failed, false, 0, -1, ""},
};

// Byte count the reader has taken when it stops: up to the first piece that completes the header.
size_t expected_read_length(const std::vector<std::string>& pieces, const AnswerCase& c) {
    size_t total = 0;
    for (const std::string& piece : pieces) {
        total += piece.size();
        if (c.complete && total >= c.header.size()) {
            return total;
        }
    }
    return total;
}

void check_read(const AnswerCase& c, const std::vector<std::string>& pieces) {
    std::string text = c.header + c.body;
    ReadResult read = read_answer(pieces, c.requestedOffset);
    EXPECT_EQ(read.outcome.result, c.result);
    EXPECT_EQ(read.outcome.markNoSuchFile, c.markNoSuchFile);
    EXPECT_EQ(read.outcome.resuming, c.resuming);
    EXPECT_EQ(read.outcome.fileSize, c.fileSize);
    EXPECT_EQ(read.outcome.partialWrong, c.partialWrong);
    EXPECT_EQ(read.outcome.askWhole, c.askWhole);
    EXPECT_EQ(read.answer.complete, c.complete);
    EXPECT_EQ(read.answer.statusCode, c.statusCode);
    EXPECT_EQ(read.answer.location, c.location);
    EXPECT_EQ(read.outcome.unreadableField, c.unreadableField);
    EXPECT_EQ(read.answer.chunked, c.chunked);
    EXPECT_EQ(read.collected, text.substr(0, expected_read_length(pieces, c)));
    if (c.complete) {
        EXPECT_EQ(read.answer.bodyStart, c.header.size());
    }
}

TEST(ReadHttpAnswer, decides_whole_answers) {
    for (const AnswerCase& c : ANSWER_CASES) {
        SCOPED_TRACE(c.name);
        check_read(c, {c.header + c.body});
    }
}

TEST(ReadHttpAnswer, decides_answers_fed_byte_by_byte) {
    for (const AnswerCase& c : ANSWER_CASES) {
        SCOPED_TRACE(c.name);
        std::string text = c.header + c.body;
        std::vector<std::string> pieces;
        for (char byte : text) {
            pieces.emplace_back(1, byte);
        }
        check_read(c, pieces);
    }
}

TEST(ReadHttpAnswer, decides_answers_split_at_every_point) {
    for (const AnswerCase& c : ANSWER_CASES) {
        std::string text = c.header + c.body;
        for (size_t at = 1; at < text.size(); ++at) {
            SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(at));
            check_read(c, {text.substr(0, at), text.substr(at)});
        }
    }
}

TEST(ReadHttpAnswer, parses_only_after_the_piece_holding_the_empty_line) {
    const std::vector<std::string> pieces = {"HTTP/1.0 200 OK\r\nContent-", "Length: 300\r\n",
                                             "\r\nfirst body bytes", "never read"};
    ReadResult read = read_answer(pieces, 0);
    EXPECT_EQ(read.piecesRead, 3u);
    EXPECT_EQ(read.collected, pieces[0] + pieces[1] + pieces[2]);
    EXPECT_EQ(read.collected.substr(read.answer.bodyStart), "first body bytes");
    EXPECT_EQ(read.outcome.result, HttpResult::bodyFollows);
    EXPECT_EQ(read.outcome.fileSize, 300);
}

TEST(ReadHttpAnswer, refuses_a_header_that_does_not_end) {
    std::string text = "HTTP/1.0 200 OK\r\nX-Filler: " + std::string(MAX_HEADER_BYTES, 'f');
    HttpAnswer answer = ParseHttpHeader(text.substr(0, MAX_HEADER_BYTES));
    EXPECT_EQ(DecideAnswer(answer, 0, false).result, HttpResult::headerIncomplete);
    answer = ParseHttpHeader(text);
    EXPECT_FALSE(answer.complete);
    EXPECT_EQ(DecideAnswer(answer, 0, false).result, HttpResult::failed);
}

TEST(ReadHttpAnswer, classes_status_codes) {
    EXPECT_EQ(ClassOfStatus(0), HttpStatusClass::Unreadable);
    EXPECT_EQ(ClassOfStatus(99), HttpStatusClass::Unreadable);
    EXPECT_EQ(ClassOfStatus(100), HttpStatusClass::Informational);
    EXPECT_EQ(ClassOfStatus(600), HttpStatusClass::Unreadable);
    EXPECT_EQ(ClassOfStatus(199), HttpStatusClass::Informational);
    EXPECT_EQ(ClassOfStatus(200), HttpStatusClass::Success);
    EXPECT_EQ(ClassOfStatus(299), HttpStatusClass::Success);
    EXPECT_EQ(ClassOfStatus(300), HttpStatusClass::Redirection);
    EXPECT_EQ(ClassOfStatus(399), HttpStatusClass::Redirection);
    EXPECT_EQ(ClassOfStatus(400), HttpStatusClass::Error);
    EXPECT_EQ(ClassOfStatus(599), HttpStatusClass::Error);
}

struct RangeCase {
    const char* value;
    bool present;
    int64_t start;
    int64_t end;
    int64_t total;
};

TEST(ParseContentRange, reads_satisfied_and_unsatisfied_ranges) {
    const RangeCase cases[] = {
        {"bytes 512-811/812", true, 512, 811, 812}, {"BYTES 0-0/1", true, 0, 0, 1},
        {"bytes */812", true, -1, -1, 812},         {"bytes 5-9/*", true, 5, 9, -1},
        {"bytes */*", false, -1, -1, -1},           {"bytes 9-5/10", false, -1, -1, -1},
        {"bytes 1-2", false, -1, -1, -1},           {"bytes=1-2/3", false, -1, -1, -1},
        {"items 1-2/3", false, -1, -1, -1},         {"bytes 1-2/3x", false, -1, -1, -1},
        {"bytes -1-2/3", false, -1, -1, -1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.value);
        ContentRange range = ParseContentRange(c.value);
        EXPECT_EQ(range.present, c.present);
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.end, c.end);
        EXPECT_EQ(range.total, c.total);
    }
}

struct LocationCase {
    const char* location;
    const char* currentUrl;
    const char* resolved;
};

TEST(ResolveLocation, resolves_relative_locations_against_the_current_url) {
    const char* current = "http://ann:pw@h:8080/dir/page.cgi?file=/x/y\r\n";
    const LocationCase cases[] = {
        {"ftp://h/f", current, "ftp://h/f"},
        {"HTTP://Other/y", current, "HTTP://Other/y"},
        {"/new/path", current, "http://ann:pw@h:8080/new/path"},
        {"file.zip", current, "http://ann:pw@h:8080/dir/file.zip"},
        {"sub/file.zip", current, "http://ann:pw@h:8080/dir/sub/file.zip"},
        {"?file=2", current, "http://ann:pw@h:8080/dir/page.cgi?file=2"},
        {"//mirror/pub/f.zip", current, "http://mirror/pub/f.zip"},
        {"file.zip", "http://h/", "http://h/file.zip"},
        {"a:b.zip/x", "http://h/", "a:b.zip/x"},
        {"/a:b", "http://h/d/", "http://h/a:b"},
        {"file.zip", "no-scheme-here", "file.zip"},
        {"file.zip", "http://h", "file.zip"},
        {"", current, ""},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(ResolveLocation(c.location, c.currentUrl), c.resolved);
    }
}

}  // namespace
