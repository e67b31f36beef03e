// A partial ftp:// download through squid: squid serves a ranged ftp:// request from the wrong
// offset under a 206, so the program must fetch the whole file instead of resuming.
#include <gtest/gtest.h>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

std::string numbered(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i / 4096 + i) & 0xFF);
    }
    return bytes;
}

TEST(ProxyResumeTest, a_partial_ftp_file_through_squid_is_fetched_whole) {
    auto squid = SquidPeer::start();
    if (!squid) {
        GTEST_SKIP() << "squid is not installed";
    }
    auto ftp = VsftpdPeer::start();
    if (!ftp) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    TempFolder folder;
    const std::string whole = numbered(2 * 1024 * 1024);
    write_file(ftp->root() + "/part.bin", whole);
    write_file(folder.path("part.bin"), whole.substr(0, 1024 * 1024));
    const std::string port = std::to_string(squid->port());
    write_file(folder.path("p.ini"),
               "[Quorbel]\nFirewall=1\nUseFTPScript=0\nFirewallAddressFTP=127.0.0.1\n"
               "FirewallPortFTP=" +
                   port + "\n");
    const ProgramRun run = run_quorbel_in(folder, "add " + ftp->url("/part.bin") + " receive", "", 60);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string got = read_file(folder.path("part.bin"));
    EXPECT_TRUE(got == whole) << got.size() << " bytes";
}

}  // namespace
