// What four real FTP servers say about sizes and text, and what the program makes of it: proftpd
// announces the bytes still to come after REST, vsftpd the whole size, pyftpdlib nothing; proftpd,
// pure-ftpd and pyftpdlib send CR LF in ASCII type, vsftpd the bytes as stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

constexpr int BOUND_SECONDS = 60;

class FtpServersTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const std::string name = GetParam();
        if (name == "vsftpd") {
            peer = VsftpdPeer::start();
        } else if (name == "pyftpdlib") {
            peer = PyftpdPeer::start();
        } else if (name == "proftpd") {
            peer = ProftpdPeer::start();
        } else {
            peer = PureFtpdPeer::start();
        }
        if (!peer) {
            GTEST_SKIP() << name << " is not available";
        }
        // A wrong turn (a wait for a reply that cannot come) ends soon instead of at the bound.
        write_file(folder.path("p.ini"), "[Quorbel]\nStallTimeout=5\n");
    }

    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args, "", BOUND_SECONDS); }
    std::string local(const std::string& name) const { return read_file(folder.path(name)); }
    std::string serve(const std::string& name, const std::string& contents) {
        write_file(peer->root() + "/" + name, contents);
        return peer->url("/" + name);
    }
    bool vsftpd() const { return std::string(GetParam()) == "vsftpd"; }

    std::unique_ptr<FtpPeer> peer;
    TempFolder folder;
};

// Lines of every length up to a few hundred bytes, so that some CR LF falls across a block.
std::string text_of(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += std::string(static_cast<size_t>(line * 37 % 300), static_cast<char>('a' + line % 26)) + "\n";
    }
    return text;
}

std::string with_cr_lf(const std::string& text) {
    std::string wire;
    for (char c : text) {
        if (c == '\n') {
            wire += '\r';
        }
        wire += c;
    }
    return wire;
}

TEST_P(FtpServersTest, a_text_file_comes_down_as_stored_and_round_trips_unchanged) {
    const std::string stored = text_of(208894);
    const ProgramRun down = quorbel("add " + serve("stored.txt", stored) + " receive");
    EXPECT_EQ(down.status, 0) << down.output << peer->log();
    EXPECT_TRUE(local("stored.txt") == stored) << local("stored.txt").size() << " bytes of " << stored.size();

    const std::string mine = text_of(300000);
    write_file(folder.path("mine.txt"), mine);
    const ProgramRun up = quorbel("send-to " + peer->url("/incoming/") + " mine.txt send");
    EXPECT_EQ(up.status, 0) << up.output << peer->log();
    // vsftpd keeps what the wire carried; the others store their own line ends.
    const std::string onServer = read_file(peer->incomingDir() + "/mine.txt");
    EXPECT_TRUE(onServer == (vsftpd() ? with_cr_lf(mine) : mine)) << onServer.size() << " bytes";
    std::filesystem::remove(folder.path("mine.txt"));
    const ProgramRun back = quorbel("add " + peer->url("/incoming/mine.txt") + " receive");
    EXPECT_EQ(back.status, 0) << back.output;
    EXPECT_TRUE(local("mine.txt") == mine) << local("mine.txt").size() << " bytes of " << mine.size();
}

TEST_P(FtpServersTest, resumes_a_binary_file_whatever_the_reply_to_retr_announces) {
    const std::string whole = random_bytes(3 * 1024 * 1024, 11);
    write_file(folder.path("half.bin"), whole.substr(0, 1024 * 1024));
    const ProgramRun run = quorbel("add " + serve("half.bin", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    EXPECT_TRUE(local("half.bin") == whole) << local("half.bin").size() << " bytes";
    EXPECT_NE(local("logr.txt").find(peer->url("/half.bin")), std::string::npos);
}

// Sparse files on both sides: only the last 500 bytes move. proftpd announces those 500, far below
// the offset.
TEST_P(FtpServersTest, resumes_past_2_gib_with_the_size_of_size) {
    const long long size = 2147483648LL + 5000;
    const std::string tail = random_bytes(1000, 12);
    auto sparse = [](const std::string& path, long long length, const std::string& end) {
        write_file(path, "");
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(length) - end.size());
        std::ofstream(path, std::ios::binary | std::ios::app) << end;
    };
    sparse(peer->root() + "/big.bin", size, tail);
    sparse(folder.path("big.bin"), size - 500, tail.substr(0, 500));
    const ProgramRun run = quorbel("add " + peer->url("/big.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    ASSERT_EQ(std::filesystem::file_size(folder.path("big.bin")), static_cast<std::uintmax_t>(size));
    std::ifstream in(folder.path("big.bin"), std::ios::binary);
    in.seekg(-1000, std::ios::end);
    std::string got(1000, '\0');
    in.read(got.data(), 1000);
    EXPECT_TRUE(got == tail);
}

TEST_P(FtpServersTest, a_file_that_is_whole_already_is_file_exists_and_not_logged) {
    const std::string whole = random_bytes(50000, 13);
    write_file(folder.path("done.bin"), whole);
    const ProgramRun run = quorbel("add " + serve("done.bin", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    EXPECT_NE(run.output.find("File Exists"), std::string::npos) << run.output;
    EXPECT_EQ(local("logr.txt"), "");
    EXPECT_EQ(local("urlr.txt"), "");
    EXPECT_TRUE(local("done.bin") == whole);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpServersTest,
                         ::testing::Values("vsftpd", "pyftpdlib", "proftpd", "pure_ftpd"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
