// The one reader of an answer's header, fed each answer whole, a byte at a time and split at every
// point, and the decision on what it read.
#include "http/answer_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/http_header.h"

namespace {

// Runs a table of answers through AnswerReader and DecideAnswer and compares both results with
// what each case expects. The text of a case is cut into pieces in three ways; read_pieces feeds
// them and closes the reader, and check_read compares the outcome. The expectations are the same
// for each way of cutting, apart from how many body bytes the reader has taken, which taken_length
// works out. The last two tests drive the reader directly, to check its state after single pieces
// and at the size limit.
struct AnswerCase {
    const char* name;
    std::string header;  // up to and with the final answer's empty line when the header is read
    // Bytes after the empty line. Some bodies look like fields or hold an empty line of their own,
    // to show that the reader stops at the header's end.
    std::string body = "";
    // The decision is checked only for complete. For the other states the fields from status on
    // keep their defaults, except that statusLine may be set.
    AnswerRead read = AnswerRead::complete;
    // The offset the download asked to go on from, handed to DecideAnswer. With 0 no range was
    // asked for: a 206 from byte 0 then counts as the whole file, and a 416 is a plain failure.
    int64_t requestedOffset = 0;
    // The answer read and the decision on it, when complete.
    int status = 0;
    // The default also serves a 416 whose total equals the requested offset: 512 bytes are held
    // and the file has 512, so it is no failure.
    HttpResult result = HttpResult::bodyFollows;
    // The size of the whole file, not of the body: a part of 300 bytes from 512 gives 812. It
    // stays -1 when the size is unknown and on each result other than bodyFollows.
    int64_t fileSize = -1;
    // In this table it is 1 just where an offset was requested and the status is not 200, also for
    // errors such as 404 and 503. A 200 means that the file starts anew.
    int16_t resuming = 0;
    // Wider than its name: set for a 404, but also for 500, 503 and 599, a redirect without a
    // usable Location and a 416 nobody asked for.
    bool noSuchFile = false;
    // Set when the server's range does not fit the offset: a 206 from byte 0 when 512 was asked
    // for, or a 416 with total 512 when 600 was. A part whose own numbers disagree fails without
    // it.
    bool partialWrong = false;
    // Set for a 416 to a ranged request that gives no total, so there is nothing to compare the
    // offset with.
    bool askWhole = false;
    std::string location = "";
    // The whole field, name and value, when its number cannot be read and the decision needs it.
    // It stays empty for a redirect or a chunked body, which do without the length.
    std::string unreadableField = "";
    bool chunked = false;
    // Needed where the reader should report a line other than the first, as after interim answers,
    // whose status lines are passed over.
    std::string statusLine = "";  // the header's first line when not given
};

const std::string OK_300 = "HTTP/1.0 200 OK\r\nContent-Length: 300\r\nContent-Type: text/plain\r\n\r\n";
// The numbers agree: 811 - 512 + 1 = 300 bytes, and 512 + 300 = 812. Cases that should fail change
// one of them.
const std::string PARTIAL_FROM_512 =
    "HTTP/1.1 206 Partial Content\r\nServer: nginx\r\nContent-Length: 300\r\n"
    "Content-Range: bytes 512-811/812\r\nConnection: close\r\n\r\n";
// The 153 is the length of the error page, so fileSize is still expected to be -1.
const std::string NOT_FOUND = "HTTP/1.1 404 Not Found\r\nContent-Length: 153\r\n\r\n";
// Used with three offsets: 512 is a complete file, 600 does not fit the total, and 0 means that no
// range was asked for. The total comes from Content-Range; the 190 belongs to the error page.
const std::string COMPLETE_512 =
    "HTTP/1.1 416 Requested Range Not Satisfiable\r\nContent-Range: bytes */512\r\nContent-Length: "
    "190\r\n\r\n";

// Designated initializers must keep the order of the struct's fields, or the table does not
// compile. Where a 206 lacks Content-Range, the total is the offset plus the length, 512 + 300 =
// 812. A range 512-811 with total 5000 fails because it stops short of the end, and one with
// length 200 fails because it spans 300 bytes.
const AnswerCase ANSWER_CASES[] = {
    {.name = "ok_with_length", .header = OK_300, .body = "first body bytes", .status = 200, .fileSize = 300},
    {.name = "ok_with_range_sent_starts_anew",
     .header = OK_300,
     .body = "abc",
     .requestedOffset = 512,
     .status = 200,
     .fileSize = 300},
    {.name = "ok_without_length_to_range_starts_anew",
     .header = "HTTP/1.0 200 OK\r\n\r\n",
     .body = "abc",
     .requestedOffset = 512,
     .status = 200},
    {.name = "lf_only_header_before_crlf_in_body",
     .header = "HTTP/1.0 200 OK\nContent-Length: 8\n\n",
     .body = "ab\r\n\r\ncd",
     .status = 200,
     .fileSize = 8},
    {.name = "partial_from_512",
     .header = PARTIAL_FROM_512,
     .body = "xyz",
     .requestedOffset = 512,
     .status = 206,
     .fileSize = 812,
     .resuming = 1},
    {.name = "partial_without_content_range",
     .header = "HTTP/1.1 206 Partial Content\r\nContent-Length: 300\r\n\r\n",
     .requestedOffset = 512,
     .status = 206,
     .fileSize = 812,
     .resuming = 1},
    {.name = "partial_without_length_takes_the_range_total",
     .header = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 512-811/812\r\n\r\n",
     .requestedOffset = 512,
     .status = 206,
     .fileSize = 812,
     .resuming = 1},
    {.name = "partial_from_other_offset_fails_ranged",
     .header =
         "HTTP/1.1 206 Partial Content\r\nContent-Length: 812\r\nContent-Range: bytes 0-811/812\r\n\r\n",
     .body = "x",
     .requestedOffset = 512,
     .status = 206,
     .result = HttpResult::failed,
     .resuming = 1,
     .partialWrong = true},
    {.name = "partial_short_of_its_total_fails",
     .header =
         "HTTP/1.1 206 Partial Content\r\nContent-Length: 300\r\nContent-Range: bytes 512-811/5000\r\n\r\n",
     .body = "x",
     .requestedOffset = 512,
     .status = 206,
     .result = HttpResult::failed,
     .resuming = 1},
    {.name = "partial_length_other_than_its_range_fails",
     .header =
         "HTTP/1.1 206 Partial Content\r\nContent-Length: 200\r\nContent-Range: bytes 512-811/812\r\n\r\n",
     .body = "x",
     .requestedOffset = 512,
     .status = 206,
     .result = HttpResult::failed,
     .resuming = 1},
    {.name = "partial_past_4_gib",
     .header =
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5000000000-5000000009/5000000010\r\n\r\n",
     .requestedOffset = 5000000000,
     .status = 206,
     .fileSize = 5000000010,
     .resuming = 1},
    {.name = "partial_unasked_from_start_is_whole_file",
     .header =
         "HTTP/1.1 206 Partial Content\r\nContent-Length: 812\r\nContent-Range: bytes 0-811/812\r\n\r\n",
     .body = "x",
     .status = 206,
     .fileSize = 812},
    {.name = "redirect_to_ftp",
     .header = "HTTP/1.1 302 Moved Temporarily\r\nLocation: ftp://h/f\r\n\r\n",
     .body = "<html>",
     .status = 302,
     .result = HttpResult::redirected,
     .location = "ftp://h/f"},
    {.name = "relative_location_blanks_trimmed",
     .header = "HTTP/1.1 301 Moved Permanently\r\nlocation:/new/path \r\n\r\n",
     .status = 301,
     .result = HttpResult::redirected,
     .location = "/new/path"},
    {.name = "location_name_only",
     .header = "HTTP/1.1 302 Found\r\nLocation: file.zip\r\n\r\n",
     .status = 302,
     .result = HttpResult::redirected,
     .location = "file.zip"},
    {.name = "redirect_without_location_fails",
     .header = "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n",
     .status = 302,
     .result = HttpResult::failed,
     .noSuchFile = true},
    {.name = "redirect_with_empty_location_fails",
     .header = "HTTP/1.1 303 See Other\r\nLocation: \r\n\r\n",
     .status = 303,
     .result = HttpResult::failed,
     .noSuchFile = true},
    {.name = "not_found",
     .header = NOT_FOUND,
     .body = "<html>",
     .status = 404,
     .result = HttpResult::notFound,
     .noSuchFile = true},
    {.name = "not_found_ranged_keeps_resuming",
     .header = NOT_FOUND,
     .body = "<html>",
     .requestedOffset = 512,
     .status = 404,
     .result = HttpResult::notFound,
     .resuming = 1,
     .noSuchFile = true},
    {.name = "server_error",
     .header = "HTTP/1.1 500 Internal Server Error\r\n\r\n",
     .status = 500,
     .result = HttpResult::failed,
     .noSuchFile = true},
    {.name = "complete_file_416",
     .header = COMPLETE_512,
     .body = "<html>",
     .requestedOffset = 512,
     .status = 416,
     .fileSize = 512,
     .resuming = 1},
    {.name = "unsatisfiable_416_other_size",
     .header = COMPLETE_512,
     .body = "<html>",
     .requestedOffset = 600,
     .status = 416,
     .result = HttpResult::failed,
     .resuming = 1,
     .partialWrong = true},
    {.name = "unsatisfiable_416_without_size_asks_whole",
     .header = "HTTP/1.1 416 Requested Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n",
     .requestedOffset = 512,
     .status = 416,
     .result = HttpResult::failed,
     .resuming = 1,
     .askWhole = true},
    {.name = "unavailable_ranged_keeps_the_file",
     .header = "HTTP/1.1 503 Service Unavailable\r\n\r\n",
     .requestedOffset = 512,
     .status = 503,
     .result = HttpResult::failed,
     .resuming = 1,
     .noSuchFile = true},
    {.name = "unsatisfiable_416_unasked",
     .header = COMPLETE_512,
     .status = 416,
     .result = HttpResult::failed,
     .noSuchFile = true},
    {.name = "body_lines_are_not_header_lines",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\n",
     .body = "Content-Length: 9\r\nLocation: x\r\n",
     .status = 200,
     .fileSize = 5},
    {.name = "field_names_in_any_case_at_line_start",
     .header = "HTTP/1.0 200 OK\r\nX-Content-Length: 9\r\ncontent-LENGTH:   42  \r\n\r\n",
     .status = 200,
     .fileSize = 42},
    {.name = "length_beyond_32_bits",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 3000000000\r\n\r\n",
     .status = 200,
     .fileSize = 3000000000},
    {.name = "conflicting_lengths_fail",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\nContent-Length: 5\r\n\r\n",
     .body = "hello",
     .status = 200,
     .result = HttpResult::failed},
    {.name = "repeated_length_counts_once",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n",
     .body = "hello",
     .status = 200,
     .fileSize = 5},
    {.name = "interim_answers_are_passed_over",
     .header =
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: "
         "5\r\n\r\n",
     .body = "hello",
     .status = 200,
     .fileSize = 5,
     .statusLine = "HTTP/1.1 200 OK"},
    {.name = "interim_answer_alone_is_no_answer",
     .header = "HTTP/1.1 100 Continue\r\n\r\n",
     .read = AnswerRead::cutOff},
    {.name = "interim_answer_then_cut_off",
     .header = "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n",
     .read = AnswerRead::cutOff},
    {.name = "interim_answer_then_unreadable_status",
     .header = "HTTP/1.1 100 Continue\r\n\r\ngarbage\r\n\r\n",
     .body = "x",
     .read = AnswerRead::unreadableStatus,
     .statusLine = "garbage"},
    {.name = "unreadable_status_line_fails",
     .header = "garbage\r\nContent-Length: 3\r\n\r\n",
     .body = "abc",
     .read = AnswerRead::unreadableStatus},
    // Only a three-digit code from 100 to 599 is a status; a shorter one is no interim answer.
    {.name = "status_of_two_digits_is_unreadable",
     .header = "HTTP/1.0 30 Moved\r\nLocation: /x\r\n\r\n",
     .read = AnswerRead::unreadableStatus},
    {.name = "status_99_is_unreadable",
     .header = "HTTP/1.0 99 Wait\r\n\r\n",
     .body = "HTTP/1.0 200 OK\r\n\r\nbody",
     .read = AnswerRead::unreadableStatus},
    {.name = "status_600_is_unreadable",
     .header = "HTTP/1.1 600 Odd\r\n\r\n",
     .read = AnswerRead::unreadableStatus},
    {.name = "status_of_four_digits_is_unreadable",
     .header = "HTTP/1.1 2000 OK\r\n\r\n",
     .read = AnswerRead::unreadableStatus},
    {.name = "status_without_reason",
     .header = "HTTP/1.0 200\r\nContent-Length: 2\r\n\r\n",
     .body = "ok",
     .status = 200,
     .fileSize = 2},
    {.name = "status_599_is_an_error",
     .header = "HTTP/1.1 599 Odd\r\n\r\n",
     .status = 599,
     .result = HttpResult::failed,
     .noSuchFile = true},
    // A length that does not fit 64 bits is no unknown length: the body cannot be trusted to end.
    {.name = "length_of_2_to_the_63",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n",
     .body = "abc",
     .status = 200,
     .result = HttpResult::failed,
     .unreadableField = "Content-Length: 9223372036854775808"},
    {.name = "length_of_10_to_the_30",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 1000000000000000000000000000000\r\n\r\n",
     .body = "abc",
     .status = 200,
     .result = HttpResult::failed,
     .unreadableField = "Content-Length: 1000000000000000000000000000000"},
    {.name = "length_that_is_no_number",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: -3\r\n\r\n",
     .body = "abc",
     .status = 200,
     .result = HttpResult::failed,
     .unreadableField = "Content-Length: -3"},
    {.name = "length_of_2_to_the_63_minus_1_is_a_size",
     .header = "HTTP/1.0 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n",
     .body = "abc",
     .status = 200,
     .fileSize = 9223372036854775807},
    {.name = "range_total_beyond_64_bits",
     .header = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 512-811/18446744073709551617\r\n\r\n",
     .requestedOffset = 512,
     .status = 206,
     .result = HttpResult::failed,
     .resuming = 1,
     .unreadableField = "Content-Range: bytes 512-811/18446744073709551617"},
    {.name = "unsatisfiable_416_with_total_beyond_64_bits",
     .header = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */99999999999999999999\r\n\r\n",
     .requestedOffset = 512,
     .status = 416,
     .result = HttpResult::failed,
     .resuming = 1,
     .unreadableField = "Content-Range: bytes */99999999999999999999"},
    {.name = "unreadable_length_on_a_redirect_is_harmless",
     .header = "HTTP/1.1 302 Found\r\nContent-Length: 1e30\r\nLocation: /x\r\n\r\n",
     .status = 302,
     .result = HttpResult::redirected,
     .location = "/x"},
    // Chunks frame the body, whatever a Content-Length beside them says.
    {.name = "chunked_body",
     .header = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
     .body = "5\r\nhello\r\n0\r\n\r\n",
     .status = 200,
     .chunked = true},
    {.name = "chunked_beside_a_length",
     .header = "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\ntransfer-encoding: gzip, "
               "Chunked\r\n\r\n",
     .status = 200,
     .chunked = true},
    {.name = "chunked_partial_takes_the_range_total",
     .header = "HTTP/1.1 206 Partial Content\r\nTransfer-Encoding: chunked\r\nContent-Length: 7\r\n"
               "Content-Range: bytes 512-811/812\r\n\r\n",
     .requestedOffset = 512,
     .status = 206,
     .fileSize = 812,
     .resuming = 1,
     .chunked = true},
    {.name = "other_transfer_coding_is_no_chunks",
     .header = "HTTP/1.0 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 3\r\n\r\n",
     .body = "abc",
     .status = 200,
     .fileSize = 3},
    {.name = "early_close", .header = "HTTP/1.0 200 OK\r\nContent-Len", .read = AnswerRead::cutOff},
    {.name = "early_close_after_the_status_line",
     .header = "HTTP/1.1 206 Partial Content\r\n",
     .read = AnswerRead::cutOff},
    {.name = "closed_before_anything", .header = "", .read = AnswerRead::cutOff},
};

// What the reader reported, with the texts held as strings of their own, because the reader is
// local to read_pieces and gone when they are compared.
struct Read {
    AnswerRead state;
    // Everything the reader took: interim answers, the header, and any body bytes that came in the
    // piece that ended it.
    std::string received;
    std::string body;
    std::string statusLine;
    HttpAnswer answer;
};

// Every piece is fed, and the connection closed, after the reader has come to its result: what
// comes after it must change nothing.
Read read_pieces(const std::vector<std::string>& pieces) {
    AnswerReader reader;
    for (const std::string& piece : pieces) {
        reader.feed(piece);
    }
    // Closing turns a header that has not ended into cutOff and must leave a result already
    // reached as it is.
    reader.close();
    return {reader.state(), reader.received(), std::string(reader.bodyBytes()),
            std::string(reader.statusLine()), reader.answer()};
}

// The reader takes the pieces up to the one that ends the final header, or all of them.
size_t taken_length(const std::vector<std::string>& pieces, const AnswerCase& c) {
    // For a complete answer cut 3 bytes after its header this gives the header's size plus 3. Cut
    // inside the header, it gives the whole text, as the second piece brings the rest.
    size_t total = 0;
    for (const std::string& piece : pieces) {
        total += piece.size();
        // A cut-off header never ends, so all its pieces count. An unreadable status also waits
        // for the header's end, so it stops at the same piece as a complete answer.
        if (c.read != AnswerRead::cutOff && total >= c.header.size()) {
            break;
        }
    }
    return total;
}

void check_read(const AnswerCase& c, const std::vector<std::string>& pieces) {
    const Read read = read_pieces(pieces);
    // Stops here on a wrong state, since the comparisons below depend on which state was reached.
    ASSERT_EQ(read.state, c.read);
    EXPECT_EQ(read.received, (c.header + c.body).substr(0, taken_length(pieces, c)));
    // No status line is reported for a header that did not end, even when that line itself had
    // arrived whole.
    if (c.read == AnswerRead::cutOff) {
        EXPECT_EQ(read.statusLine, "");
        return;
    }
    // Cuts at the first CR or LF, whichever comes first, so that headers with bare LF line ends
    // work too.
    EXPECT_EQ(read.statusLine,
              c.statusLine.empty() ? c.header.substr(0, c.header.find_first_of("\r\n")) : c.statusLine);
    if (c.read != AnswerRead::complete) {
        return;
    }
    // The state is complete, so at least the header was taken and substr starts within the text or
    // at its end. Fed a byte at a time, the body is empty here.
    EXPECT_EQ(read.body, read.received.substr(c.header.size()));
    EXPECT_EQ(read.answer.statusCode, c.status);
    EXPECT_EQ(read.answer.location, c.location);
    EXPECT_EQ(read.answer.chunked, c.chunked);
    // The decision rests on the parsed answer and the offset alone, so it must not change with the
    // way the text was cut.
    const AnswerOutcome outcome = DecideAnswer(read.answer, c.requestedOffset);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.fileSize, c.fileSize);
    EXPECT_EQ(outcome.resuming, c.resuming);
    EXPECT_EQ(outcome.markNoSuchFile, c.noSuchFile);
    EXPECT_EQ(outcome.partialWrong, c.partialWrong);
    EXPECT_EQ(outcome.askWhole, c.askWhole);
    EXPECT_EQ(outcome.unreadableField, c.unreadableField);
}

TEST(AnswerReader, reads_whole_answers) {
    for (const AnswerCase& c : ANSWER_CASES) {
        SCOPED_TRACE(c.name);
        // One piece holds it all, so the body bytes are taken with the header. The case with no
        // text at all feeds one empty piece.
        check_read(c, {c.header + c.body});
    }
}

TEST(AnswerReader, reads_answers_fed_a_byte_at_a_time) {
    for (const AnswerCase& c : ANSWER_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> pieces;
        for (char byte : c.header + c.body) {
            // Makes a string of one byte. Each line end is thus split between pieces, and the
            // empty text gives no pieces, so the reader is only closed.
            pieces.emplace_back(1, byte);
        }
        check_read(c, pieces);
    }
}

TEST(AnswerReader, reads_answers_split_at_every_point) {
    for (const AnswerCase& c : ANSWER_CASES) {
        const std::string text = c.header + c.body;
        // Both pieces hold at least one byte. A text of n bytes has n - 1 such cuts, and the empty
        // text has none.
        for (size_t at = 1; at < text.size(); ++at) {
            SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(at));
            check_read(c, {text.substr(0, at), text.substr(at)});
        }
    }
}

// Checks the state after each piece, which the table's tests see only at the end. The first cut
// falls inside the name Content-Length, and the empty line comes with the third piece.
TEST(AnswerReader, needs_more_until_the_piece_holding_the_empty_line) {
    AnswerReader reader;
    EXPECT_EQ(reader.feed("HTTP/1.0 200 OK\r\nContent-"), AnswerRead::needMore);
    EXPECT_EQ(reader.feed("Length: 300\r\n"), AnswerRead::needMore);
    EXPECT_EQ(reader.bodyBytes(), "");
    EXPECT_EQ(reader.feed("\r\nfirst body bytes"), AnswerRead::complete);
    // A piece fed after the end changes neither the state nor the body bytes.
    EXPECT_EQ(reader.feed("never taken"), AnswerRead::complete);
    EXPECT_EQ(reader.bodyBytes(), "first body bytes");
    EXPECT_EQ(reader.answer().contentLength, 300);
    // Closing after the end is the normal end of a connection, not a cut-off answer.
    EXPECT_EQ(reader.close(), AnswerRead::complete);
}

struct LimitCase {
    const char* name;
    std::string text;
    AnswerRead read;
};

// Fed as the connection hands it over, a kilobyte at a time.
TEST(AnswerReader, refuses_a_header_that_has_not_ended_within_the_limit) {
    std::string interims;
    // Each interim answer is 25 bytes, so the text ends 1 to 25 bytes past the limit. Each one is
    // short, so tooLong shows that the limit holds for all of them together.
    while (interims.size() <= MAX_HEADER_BYTES) {
        interims += "HTTP/1.1 100 Continue\r\n\r\n";
    }
    // The text before the filler is 27 bytes, so this is the limit plus 27 with no empty line. Cut
    // to exactly the limit it may still go on. With its last 2 bytes replaced by the 4 that end
    // the header it is the limit plus 2, and still complete.
    const std::string filler = "HTTP/1.0 200 OK\r\nX-Filler: " + std::string(MAX_HEADER_BYTES, 'f');
    const LimitCase cases[] = {
        {.name = "one_long_header", .text = filler, .read = AnswerRead::tooLong},
        {.name = "interim_answers_without_end", .text = interims, .read = AnswerRead::tooLong},
        {.name = "up_to_the_limit", .text = filler.substr(0, MAX_HEADER_BYTES), .read = AnswerRead::needMore},
        {.name = "ended_in_the_piece_past_the_limit",
         .text = filler.substr(0, MAX_HEADER_BYTES - 2) + "\r\n\r\n",
         .read = AnswerRead::complete},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerReader reader;
        AnswerRead read = AnswerRead::needMore;
        // Stops at the first result, so a case expecting needMore must get through its whole text
        // without one.
        for (size_t at = 0; at < c.text.size() && read == AnswerRead::needMore; at += 1024) {
            // substr shortens the last piece to what is left, so the text's size need not be a
            // multiple of 1024.
            read = reader.feed(std::string_view(c.text).substr(at, 1024));
        }
        EXPECT_EQ(read, c.read);
        // The reader may pass the limit by at most the piece in which it notices, so what it holds
        // stays bounded however much a server sends.
        EXPECT_LE(reader.received().size(), MAX_HEADER_BYTES + 1024);
    }
}

}  // namespace
