// A URL's fragment against servers that would take it for part of a name: an HTTP server that
// does not drop it, and an FTP server, where '#' is part of names.
#include <gtest/gtest.h>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

std::string answer_with(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A server that does not drop a fragment would serve another name; the list keeps the URL as typed.
TEST(FragmentDownloadTest, a_fragment_goes_neither_to_the_server_nor_into_the_name) {
    TempFolder folder;
    CannedHttpServer server(answer_with("good bytes"));
    const ProgramRun run = run_quorbel_in(folder, "add " + server.url("/good.bin#part") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].substr(0, server.requests()[0].find("\r\n")), "GET /good.bin HTTP/1.0");
    EXPECT_EQ(read_file(folder.path("good.bin")), "good bytes");
    EXPECT_NE(read_file(folder.path("logr.txt")).find(server.url("/good.bin#part")), std::string::npos)
        << read_file(folder.path("logr.txt"));
    EXPECT_NE(read_file(folder.path("urlindex.txt")).find("good.bin\t" + server.url("/good.bin") + "\r\n"),
              std::string::npos)
        << read_file(folder.path("urlindex.txt"));
}

// Over FTP a '#' is part of the name, and only a digest after the name is the client's.
TEST(FragmentDownloadTest, an_ftp_name_keeps_its_hash_and_loses_a_digest) {
    auto peer = PyftpdPeer::start();
    if (!peer) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempFolder folder;
    write_file(folder.path("p.ini"), "[Quorbel]\nLongNames=1\n");
    write_file(peer->root() + "/a#b.bin", "hash in the name");
    write_file(peer->root() + "/c.bin", "digest after the name");
    const std::string digest = "#sha256=7fc10136149b2500981e4efaa2a76eca124a4bc58c1c9647d11433c3973b9bd4";
    const ProgramRun run = run_quorbel_in(
        folder, "add " + peer->url("/a#b.bin") + " add " + peer->url("/c.bin" + digest) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("a#b.bin")), "hash in the name");
    EXPECT_EQ(read_file(folder.path("c.bin")), "digest after the name");
    EXPECT_NE(read_file(folder.path("logr.txt")).find(peer->url("/c.bin" + digest)), std::string::npos)
        << read_file(folder.path("logr.txt"));
}

}  // namespace
