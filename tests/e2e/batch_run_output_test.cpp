// What a batch run prints, run as the real binary against nginx and a scripted server: with its
// output a pipe, as a cron job has it, and on a pseudo-terminal, as a user has it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

struct Printed {
    int status;
    std::string out;
    std::string err;
};

// A port on which nothing listens: bound, then let go.
int refused_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& shown : lines_of(text)) {
        if (shown == line) {
            return true;
        }
    }
    return false;
}

class BatchRunOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        nginx = NginxPeer::start();
        if (!nginx) {
            GTEST_SKIP() << "nginx is not installed";
        }
    }

    std::string serve(const std::string& name, const std::string& contents) {
        write_file(nginx->docroot() + "/" + name, contents);
        return nginx->url("/" + name);
    }

    std::string command(const std::string& args) const {
        return "'" + std::string(QUORBEL_BINARY) + "' --headless --profile '" + folder.path("p.ini") + "' " +
               args;
    }

    // Standard output and standard error each a file, standard input empty.
    Printed piped(const std::string& args) {
        const std::string line = "cd '" + folder.path() + "' && " + command(args) + " </dev/null >out 2>err";
        const int status = std::system(line.c_str());
        return Printed{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(folder.path("out")),
                       read_file(folder.path("err"))};
    }

    // Both on a pseudo-terminal of `columns` columns (util-linux script).
    Printed on_terminal(const std::string& args, int columns) {
        write_file(folder.path("run.sh"),
                   "stty cols " + std::to_string(columns) + "; exec " + command(args) + "\n");
        const std::string line =
            "cd '" + folder.path() + "' && script -qec 'sh run.sh' /dev/null </dev/null >out 2>&1";
        const int status = std::system(line.c_str());
        return Printed{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(folder.path("out")), ""};
    }

    std::unique_ptr<NginxPeer> nginx;
    TempFolder folder;
};

TEST_F(BatchRunOutputTest, a_pipe_gets_a_final_line_per_entry_and_the_summary_without_carriage_returns) {
    const std::string big = serve("big.bin", random_bytes(3000000, 15));
    const std::string gone = nginx->url("/gone");
    const std::string refused = "http://127.0.0.1:" + std::to_string(refused_port()) + "/x.bin";
    CannedHttpServer short_answer("HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(420, 'a'));
    const std::string cut = short_answer.url("/cut.bin");
    const Printed run = piped("add " + big + " add " + gone + " add " + refused + " add " + cut + " receive");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has_line(run.out, "Receiving: big.bin")) << run.out;
    EXPECT_TRUE(has_line(run.out, big + ": received, saved as " + folder.path("big.bin"))) << run.out;
    EXPECT_TRUE(has_line(run.out, gone + ": failed: No_such_file (HTTP 404 Not Found)")) << run.out;
    EXPECT_TRUE(
        has_line(run.out, refused + ": failed: Connect_Failed (Failed to connect: connection refused)"))
        << run.out;
    EXPECT_TRUE(has_line(
        run.out, cut + ": failed: Lost_Connection_(042%) (connection closed after 420 of 1000 bytes)"))
        << run.out;
    EXPECT_FALSE(has_line(run.out, "connection refused")) << "the reason is told once, in the final line";
    EXPECT_EQ(run.err, "4 entries: 1 received, 3 failed; 3 remain in the list\n");
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_EQ(run.out.find(" MiB"), std::string::npos) << "a progress line reached the pipe";
}

TEST_F(BatchRunOutputTest, a_terminal_gets_one_progress_line_that_fits_and_ends_on_the_final_figures) {
    if (std::system("command -v script >/dev/null") != 0) {
        GTEST_SKIP() << "util-linux script is not installed";
    }
    const std::string big = serve("big.bin", random_bytes(3000000, 15));
    const Printed run = on_terminal("add " + big + " add " + nginx->url("/gone") + " receive", 64);
    EXPECT_EQ(run.status, 1) << run.out;
    ASSERT_NE(run.out.find('\r'), std::string::npos) << run.out;
    // What stays visible of each redraw is the text after its last carriage return.
    std::vector<std::string> shown;
    for (std::string line : lines_of(run.out)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Every drawing that a carriage return follows is a progress line.
        size_t from = 0;
        for (size_t to; (to = line.find('\r', from)) != std::string::npos; from = to + 1) {
            EXPECT_LT(line.substr(from, to - from).size(), 64u) << line;
        }
        shown.push_back(line.substr(from));
    }
    const std::string receivedLine = big + ": received, saved as " + folder.path("big.bin");
    size_t finalLine = 0;
    while (finalLine < shown.size() && shown[finalLine] != receivedLine) {
        ++finalLine;
    }
    ASSERT_LT(finalLine, shown.size()) << run.out;
    ASSERT_GT(finalLine, 0u);
    EXPECT_EQ(shown[finalLine - 1].rfind("100% [", 0), 0u) << shown[finalLine - 1];
    EXPECT_NE(shown[finalLine - 1].find("2.86 MiB / 2.86 MiB"), std::string::npos) << shown[finalLine - 1];
    EXPECT_EQ(shown.back(), "2 entries: 1 received, 1 failed; 1 remains in the list");
}

TEST_F(BatchRunOutputTest, a_send_run_ends_each_entry_with_sent_and_counts_it) {
    write_file(folder.path("a.txt"), "to be sent");
    const Printed run = piped("send-to " + nginx->url("/upload/") + " a.txt send");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(has_line(run.out, nginx->url("/upload/a.txt") + ": sent")) << run.out;
    EXPECT_EQ(run.err, "1 entry: 1 sent; 0 remain in the list\n");
    EXPECT_EQ(read_file(nginx->uploadDir() + "/a.txt"), "to be sent");
}

TEST_F(BatchRunOutputTest, an_entry_whose_url_cannot_be_used_gets_its_final_line_too) {
    write_file(folder.path("urlr.txt"), "12/24/26 21:05\tC:\\tmp Awaiting_command\tgopher://h/x\r\n");
    const Printed run = piped("add " + nginx->url("/hello.txt") + " receive");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has_line(run.out, "gopher://h/x: failed: Bad_URL_specified (Bad link)")) << run.out;
    EXPECT_TRUE(
        has_line(run.out, nginx->url("/hello.txt") + ": received, saved as " + folder.path("hello.txt")))
        << run.out;
    EXPECT_EQ(run.err, "error: Bad link\n2 entries: 1 received, 1 failed; 1 remains in the list\n");
}

TEST_F(BatchRunOutputTest, quiet_prints_only_failures_and_the_summary) {
    const std::string hello = nginx->url("/hello.txt");
    const std::string gone = nginx->url("/gone");
    const Printed run = piped("--quiet add " + hello + " add " + gone + " receive");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, gone + ": failed: No_such_file (HTTP 404 Not Found)\n");
    EXPECT_EQ(run.err, "2 entries: 1 received, 1 failed; 1 remains in the list\n");
    // An empty list tells nobody anything in a quiet run.
    write_file(folder.path("urlr.txt"), "");
    const Printed empty = piped("--quiet receive");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out + empty.err, "");
}

TEST_F(BatchRunOutputTest, verbose_adds_the_requests_and_status_lines) {
    const Printed run =
        piped("--verbose add " + nginx->url("/hello.txt") + " add " + nginx->url("/gone") + " receive");
    EXPECT_TRUE(has_line(run.out, "> GET /hello.txt HTTP/1.0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "< HTTP/1.1 200 OK")) << run.out;
    EXPECT_TRUE(has_line(run.out, "> GET /gone HTTP/1.0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "< HTTP/1.1 404 Not Found")) << run.out;
    EXPECT_EQ(run.out.find("Accept:"), std::string::npos) << "header fields are not printed";
}

TEST_F(BatchRunOutputTest, no_password_is_printed) {
    const std::string secretUrl = "http://" + std::string(kPeerUser) + ":" + kPeerPassword +
                                  "@127.0.0.1:" + std::to_string(nginx->port()) + "/private/hello.txt";
    for (const char* option : {"", "--verbose "}) {
        const Printed run = piped(std::string(option) + "add " + secretUrl + " receive");
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        const std::string printed = run.out + run.err;
        EXPECT_TRUE(has_line(run.out, "http://qtest:********@127.0.0.1:" + std::to_string(nginx->port()) +
                                          "/private/hello.txt: received, saved as " +
                                          folder.path("hello.txt")))
            << printed;
        EXPECT_EQ(printed.find(kPeerPassword), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Authorization"), std::string::npos) << printed;
        std::remove(folder.path("hello.txt").c_str());
    }
}

}  // namespace

namespace {

TEST(BatchFtpOutputTest, an_ftp_refusal_is_the_reason_and_verbose_masks_the_password) {
    auto vsftpd = VsftpdPeer::start();
    if (!vsftpd) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    if (!vsftpd->hasPeerUser()) {
        GTEST_SKIP() << "no account for the named user";
    }
    TempFolder folder;
    const std::string login = std::string(kPeerUser) + ":" + kPeerPassword + "@";
    const std::string missing =
        "ftp://" + login + "127.0.0.1:" + std::to_string(vsftpd->port()) + "/nothere.bin";
    const std::string line = "cd '" + folder.path() + "' && '" + QUORBEL_BINARY + "' --headless --profile '" +
                             folder.path("p.ini") + "' --verbose add " + missing +
                             " receive </dev/null >out 2>err";
    const int status = std::system(line.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string out = read_file(folder.path("out"));
    const std::string shown =
        "ftp://qtest:********@127.0.0.1:" + std::to_string(vsftpd->port()) + "/nothere.bin";
    EXPECT_TRUE(has_line(out, shown + ": failed: No_such_file (550 Failed to open file.)")) << out;
    EXPECT_TRUE(has_line(out, "> USER qtest")) << out;
    EXPECT_TRUE(has_line(out, "> PASS ****")) << out;
    EXPECT_TRUE(has_line(out, "< 230 Login successful.")) << out;
    EXPECT_EQ((out + read_file(folder.path("err"))).find(kPeerPassword), std::string::npos) << out;
}

}  // namespace
