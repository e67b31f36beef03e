// HTTP downloads against answers that a resume, a length or a name must not be fooled by: a canned
// loopback server for answers no real server gives on purpose, nginx for the rest. A partial file is
// kept unless an answer proves it wrong, and an entry is done only when the lengths agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

// The limit for one run of the program, in seconds. A run that reaches it is reported as
// RUN_TIMED_OUT, so a hang fails the test instead of blocking it.
constexpr int BOUND_SECONDS = 60;

// Makes letters that betray a wrong offset. From 'a' they run a, h, o; byte 26 gives (182 + 1) %
// 26 = 1, so 'b', and each row of 26 is shifted by one. The pattern repeats after 676 bytes, and
// no byte of a 1000-byte file equals the one 500 places on, so a resume that appended from byte 0
// would show.
std::string file_of(size_t size, char first) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(first + (i * 7 + i / 26) % 26);
    }
    return bytes;
}

const std::string WHOLE = file_of(1000, 'a');
// The usual partial file, which "bytes 500-999/1000" continues. It is built from WHOLE and must
// stay below it, as these constants are initialised in order.
const std::string HALF = WHOLE.substr(0, 500);

// Each field in `fields` must bring its own line end; the empty line that closes the header is
// added here. No length is filled in, so a case can leave it out or give a false one.
std::string answer(const std::string& status, const std::string& fields, const std::string& body = "") {
    return "HTTP/1.1 " + status + "\r\n" + fields + "\r\n" + body;
}

// Returns a complete field with its line end, so that it can be joined with others or, for the
// contradictory answer, with a second length.
std::string length(size_t bytes) {
    return "Content-Length: " + std::to_string(bytes) + "\r\n";
}

// The bytes in chunks of `size`, one of them with an extension, and a trailer after the last.
std::string chunked(const std::string& bytes, size_t size) {
    std::string coded;
    char hex[32];
    // `size` must not be 0, or the loop would never advance. The last piece may be shorter: 1000
    // bytes in chunks of 300 give 300, 300, 300 and 100, announced as 12c, 12c, 12c and 64.
    for (size_t at = 0; at < bytes.size(); at += size) {
        const std::string piece = bytes.substr(at, size);
        std::snprintf(hex, sizeof hex, "%zx", piece.size());
        coded += std::string(hex) + (at == 0 ? ";first" : "") + "\r\n" + piece + "\r\n";
    }
    // The zero chunk ends the data, but a trailer field and an empty line still follow; a reader
    // must not take them for file bytes.
    return coded + "0\r\nX-Checked: yes\r\n\r\n";
}

const std::string CHUNKED = "Transfer-Encoding: chunked\r\n";

::testing::AssertionResult same_bytes(const std::string& got, const std::string& expected) {
    // Reports sizes instead of contents to keep failures short. When both figures are equal, the
    // bytes themselves differ.
    if (got == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << got.size() << " bytes instead of " << expected.size();
}

class HttpIntegrityTest : public ::testing::Test {
  protected:
    void profile(const std::string& lines) { write_file(folder.path("p.ini"), "[Quorbel]\n" + lines); }
    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args, "", BOUND_SECONDS); }
    std::string local(const std::string& name) const { return read_file(folder.path(name)); }

    TempFolder folder;
};

// One exchange and its expected outcome: what the server says, what is on disk before, and what
// must be there after.
struct AnswerCase {
    const char* name;
    std::vector<std::string> answers;  // to the first request, the second ...
    std::string before;                // the local f.bin before the run; empty: none
    // True expects exit status 0 and an empty urlr.txt; false expects status 1 and the entry still
    // queued.
    bool done;
    std::string after;  // f.bin afterwards; not looked at when empty and not done
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the struct as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<AnswerCase> answer_cases() {
    // Fits HALF exactly: 500 bytes on disk and 500 sent make the 1000 that the range gives as the
    // total.
    const std::string ranged = answer(
        "206 Partial Content", "Content-Range: bytes 500-999/1000\r\n" + length(500), WHOLE.substr(500));
    const std::string whole = answer("200 OK", length(1000), WHOLE);
    // Two answers in a case mean the program is expected to ask again, as after the 416 that
    // reports a size of 400. In the body cut at 700 characters, 625 go to two full chunks and the
    // third one's header; 75 data bytes remain, so 300 + 300 + 75 = 675 must be kept. In the
    // broken chunk 12c is 300, and those bytes stay although the next size line is unreadable.
    return {
        // A failed resume says nothing about the partial file.
        {"resume_answered_503", {answer("503 Service Unavailable", length(0))}, HALF, false, HALF},
        {"resume_answered_400_by_a_proxy", {answer("400 Bad Request", length(0))}, HALF, false, HALF},
        {"resume_answer_broken_in_its_header",
         {"HTTP/1.1 206 Partial Content\r\nContent-Ra"},
         HALF,
         false,
         HALF},
        // Only an answer that proves it wrong replaces it.
        {"resume_answered_416_with_a_smaller_size",
         {answer("416 Range Not Satisfiable", "Content-Range: bytes */400\r\n"),
          answer("200 OK", length(400), WHOLE.substr(0, 400))},
         WHOLE.substr(0, 500),
         true,
         WHOLE.substr(0, 400)},
        {"resume_answered_200_restarts_from_0", {whole}, file_of(500, 'A'), true, WHOLE},
        {"resume_answered_206", {ranged}, HALF, true, WHOLE},
        // The size of a complete file is learnt from an unranged answer before anything is written.
        {"complete_file_answered_416_without_content_range",
         {answer("416 Range Not Satisfiable", length(0)), answer("200 OK", length(1000), file_of(1000, 'A'))},
         WHOLE,
         true,
         WHOLE},
        {"two_different_content_lengths",
         {answer("200 OK", length(1000) + length(500), WHOLE.substr(0, 500))},
         "",
         false,
         ""},
        {"range_total_other_than_the_length_says",
         {answer("206 Partial Content", "Content-Range: bytes 500-999/5000\r\n" + length(500),
                 WHOLE.substr(500))},
         HALF,
         false,
         HALF},
        {"body_longer_than_announced", {answer("200 OK", length(500), WHOLE)}, "", false, ""},
        {"interim_answer_before_the_real_one", {"HTTP/1.1 100 Continue\r\n\r\n" + whole}, "", true, WHOLE},
        {"length_above_2_gib_cut_short", {answer("200 OK", length(3000000000u), WHOLE)}, "", false, WHOLE},
        // A status needs three digits: what follows a short one is no real answer behind an interim one.
        {"status_of_two_digits", {"HTTP/1.0 30 Moved\r\n\r\n" + whole}, "", false, ""},
        {"status_99", {"HTTP/1.0 99 Wait\r\n\r\n" + whole}, "", false, ""},
        {"range_total_beyond_64_bits",
         {answer("206 Partial Content", "Content-Range: bytes 500-999/18446744073709551617\r\n" + length(500),
                 WHOLE.substr(500))},
         HALF,
         false,
         HALF},
        {"chunked_body", {answer("200 OK", CHUNKED, chunked(WHOLE, 300))}, "", true, WHOLE},
        {"chunked_body_to_an_http_1_0_request_beside_a_length",
         {"HTTP/1.0 200 OK\r\n" + length(1000) + CHUNKED + "\r\n" + chunked(WHOLE, 7)},
         "",
         true,
         WHOLE},
        {"chunked_resume",
         {answer("206 Partial Content", "Content-Range: bytes 500-999/1000\r\n" + CHUNKED,
                 chunked(WHOLE.substr(500), 64))},
         HALF,
         true,
         WHOLE},
        {"chunked_body_cut_before_its_last_chunk",
         {answer("200 OK", CHUNKED, chunked(WHOLE, 300).substr(0, 700))},  // 313 + 307 + 5 framing bytes
         "",
         false,
         WHOLE.substr(0, 675)},
        {"broken_chunk",
         {answer("200 OK", CHUNKED, "12c\r\n" + WHOLE.substr(0, 300) + "\r\nzz\r\n")},
         "",
         false,
         WHOLE.substr(0, 300)},
    };
}

class HttpAnswerTest : public HttpIntegrityTest, public ::testing::WithParamInterface<AnswerCase> {};

// Checks four things against each case: the exit status, the queue, the log of finished entries
// and the local file.
TEST_P(HttpAnswerTest, a_download_is_done_only_when_the_answer_and_the_file_agree) {
    const AnswerCase& c = GetParam();
    CannedHttpServer server(c.answers);
    ASSERT_NE(server.port(), 0);
    // For an empty `before` no file is created, so the program starts without a local file, not
    // with one of length 0.
    if (!c.before.empty()) {
        write_file(folder.path("f.bin"), c.before);
    }
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    // Checked apart from the status below, so that a hang is not mistaken for an ordinary wrong
    // exit status.
    ASSERT_NE(run.status, RUN_TIMED_OUT);
    EXPECT_EQ(run.status, c.done ? 0 : 1) << run.output;
    EXPECT_EQ(local("urlr.txt").empty(), c.done) << local("urlr.txt");
    // A log line is expected only when the run changed the file. The case of the already complete
    // file is done, but `before` equals `after`, so nothing is logged.
    EXPECT_EQ(local("logr.txt").empty(), !c.done || c.before == c.after) << local("logr.txt");
    // A failing case with a non-empty `after` is compared too: this proves that a partial file
    // survived or that the bytes received before a break were kept.
    if (c.done || !c.after.empty()) {
        EXPECT_TRUE(same_bytes(local("f.bin"), c.after));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, HttpAnswerTest, ::testing::ValuesIn(answer_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The figures are 2^63, one above the largest signed 64-bit value; 10^30; and 2^64 + 1, which
// would wrap to a plausible 1. A parser must detect the overflow, not work with the wrapped
// result.
TEST_F(HttpIntegrityTest, a_length_that_is_no_64_bit_size_fails_with_its_reason) {
    for (const char* figure :
         {"9223372036854775808", "1000000000000000000000000000000", "18446744073709551617"}) {
        SCOPED_TRACE(figure);
        CannedHttpServer server(answer("200 OK", "Content-Length: " + std::string(figure) + "\r\n", WHOLE));
        const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("no size in \"Content-Length: " + std::string(figure) + "\""),
                  std::string::npos)
            << run.output;
        EXPECT_NE(local("urlr.txt").find(" Lost_Connection_(000%)\t " + server.url("/f.bin")),
                  std::string::npos)
            << local("urlr.txt");
        // The server of this pass ends with the loop body, so its entry is dropped from the queue;
        // otherwise the next pass would try it again.
        write_file(folder.path("urlr.txt"), "");
    }
}

// A request path and the file name under which its body must be stored.
struct NameCase {
    const char* path;
    const char* local;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.path;
}

class HttpLocalNameTest : public HttpIntegrityTest, public ::testing::WithParamInterface<NameCase> {};

// A path that ends in a slash has no last part to take a name from, so index.htm is used;
// otherwise the last part is kept as it is, even without an extension.
TEST_P(HttpLocalNameTest, a_path_is_stored_under_a_usable_name) {
    CannedHttpServer server(answer("200 OK", length(5), "index"));
    const ProgramRun run = quorbel(std::string("add ") + server.url(GetParam().path) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local(GetParam().local), "index");
}

// Named by index because the paths contain slashes, which are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Paths, HttpLocalNameTest,
                         ::testing::Values(NameCase{"/", "index.htm"}, NameCase{"/sub/", "index.htm"},
                                           NameCase{"/README", "README"}),
                         [](const auto& info) { return std::to_string(info.index); });

// Proxies serve such ranges from the wrong offset, so the file is fetched whole.
TEST_F(HttpIntegrityTest, an_ftp_url_through_an_http_proxy_is_not_resumed_with_range) {
    CannedHttpServer proxy(answer("200 Gatewaying", length(1000), WHOLE));
    profile("Firewall=1\nUseFTPScript=0\nFirewallAddressFTP=127.0.0.1\nFirewallPortFTP=" +
            std::to_string(proxy.port()) + "\n");
    // A partial file would normally lead to a resume; here it must be replaced by the whole
    // answer.
    write_file(folder.path("f.bin"), HALF);
    const ProgramRun run = quorbel("add ftp://127.0.0.1/f.bin receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(same_bytes(local("f.bin"), WHOLE));
    // Must stop the test when there is no request, since the next line reads the first one. A
    // count of 1 also shows that no ranged attempt came before.
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].find("Range:"), std::string::npos) << proxy.requests()[0];
}

// Runs the cases that need a real server's handling of ranges and large files. The tests read
// nginx's access log to see which requests were made and how they were answered.
class NginxIntegrityTest : public HttpIntegrityTest {
  protected:
    // When nginx is missing the skip keeps the test body from running, so the bodies can use
    // `nginx` unchecked.
    void SetUp() override {
        nginx = NginxPeer::start();
        if (!nginx) {
            GTEST_SKIP() << "nginx is not installed";
        }
    }

    std::string access_log() const { return read_file(nginx->folder() + "/.run/nginx-access.log"); }

    std::unique_ptr<NginxPeer> nginx;
};

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// CycleDownload=2 allows two passes after the first. The missing file stays queued and is
// requested 1 + 2 = 3 times, while the good one leaves the queue in the first pass and is
// requested once.
TEST_F(NginxIntegrityTest, repeat_passes_follow_a_successful_last_entry) {
    write_file(nginx->docroot() + "/good.bin", WHOLE);
    profile("CycleDownload=2\n");
    const ProgramRun run =
        quorbel("add " + nginx->url("/gone") + " add " + nginx->url("/good.bin") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(count_of(access_log(), "\"GET /gone HTTP/1.0\" 404"), 3u) << access_log();
    EXPECT_EQ(count_of(access_log(), "\"GET /good.bin HTTP/1.0\""), 1u) << access_log();
    EXPECT_TRUE(same_bytes(local("good.bin"), WHOLE));
}

// Sparse files, so that sizes past 2 GiB cost neither disk nor time where nothing moves.
constexpr long long TWO_GIB = 2147483648LL;

// `size` must be at least the length of `tail`, or the difference turns into a huge unsigned
// number. The file has to exist before it can be resized, and the tail goes last because appending
// writes after the hole.
void make_sparse(const std::string& path, long long size, const std::string& tail) {
    write_file(path, "");
    std::filesystem::resize_file(path,
                                 static_cast<std::uintmax_t>(size - static_cast<long long>(tail.size())));
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

// Reads only the end, so a file of several GiB is not loaded. If the file is missing or shorter
// than `count`, the read stores nothing and zero bytes come back, which cannot match the letters
// of WHOLE.
std::string tail_of(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    // The cast comes before the minus sign: negating the unsigned count would wrap to a huge
    // positive offset.
    in.seekg(-static_cast<std::streamoff>(count), std::ios::end);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

// Gives -1 when the size cannot be read, so a missing file fails a comparison with a clear figure
// instead of throwing.
long long size_of(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
}

// The offset, 2147483648 + 4500, does not fit a signed 32-bit number, so it has to stay 64 bits
// wide in the request as well as in the file.
TEST_F(NginxIntegrityTest, a_resume_past_2_gib_appends_at_the_64_bit_offset) {
    const long long size = TWO_GIB + 5000;
    make_sparse(nginx->docroot() + "/big.bin", size, WHOLE);
    // On the server WHOLE begins at TWO_GIB + 4000, and so does the half written here. The two
    // files therefore agree up to the local end, and just 500 bytes are missing.
    make_sparse(folder.path("big.bin"), TWO_GIB + 4500, WHOLE.substr(0, 500));
    const ProgramRun run = quorbel("add " + nginx->url("/big.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(size_of(folder.path("big.bin")), size);
    EXPECT_TRUE(same_bytes(tail_of(folder.path("big.bin"), 1000), WHOLE));
    // A 206 shows that nginx sent a part; a fresh download would have produced the same file.
    EXPECT_NE(access_log().find("\"GET /big.bin HTTP/1.0\" 206"), std::string::npos) << access_log();
}

// Local and remote sizes are equal, so the program must report the file as present and drop the
// entry. A size truncated to 32 bits on one side would spoil that comparison.
TEST_F(NginxIntegrityTest, a_complete_file_past_2_gib_is_recognised) {
    make_sparse(nginx->docroot() + "/big.bin", TWO_GIB + 5000, WHOLE);
    make_sparse(folder.path("big.bin"), TWO_GIB + 5000, WHOLE);
    const ProgramRun run = quorbel("add " + nginx->url("/big.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("File Exists"), std::string::npos) << run.output;
    EXPECT_EQ(local("urlr.txt"), "");
}

// The whole way through: every figure and file position past 2 GiB on the one download.
TEST_F(NginxIntegrityTest, a_3_gib_download_arrives_whole) {
    const long long size = 3 * 1024LL * 1024 * 1024;
    make_sparse(nginx->docroot() + "/huge.bin", size, WHOLE);
    // Has its own limit of 110 seconds, because here the full 3 GiB really pass through the
    // connection.
    const ProgramRun run = run_quorbel_in(folder, "add " + nginx->url("/huge.bin") + " receive", "", 110);
    // The output is cut to 2000 characters so that a long progress report cannot flood the failure
    // message.
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_EQ(size_of(folder.path("huge.bin")), size);
    // The only letters in the file are its last 1000 bytes, so finding them at the end together
    // with the right size shows that the end of the transfer landed in the right place.
    EXPECT_TRUE(same_bytes(tail_of(folder.path("huge.bin"), 1000), WHOLE));
    EXPECT_EQ(local("urlr.txt"), "");
}

}  // namespace
