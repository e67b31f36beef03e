// https:// from a server that closes without close_notify (Python's ssl server): the announced length
// decides whether the body is whole, and every byte that came is in the file either way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

class HttpsUncleanCloseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = PythonTlsPeer::start();
        if (!server) {
            GTEST_SKIP() << "/usr/bin/python3 is not installed";
        }
        ::setenv("SSL_CERT_FILE", server->caFile().c_str(), 1);
        // Not a multiple of any buffer, so bytes are still held when the connection ends.
        write_file(server->docroot() + "/big.bin", body);
    }
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    ProgramRun receive(const std::string& path) {
        return run_quorbel_in(folder, "add " + server->url(path) + " receive");
    }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    const std::string body = random_bytes(3 * 1024 * 1024 + 4321, 41);
    std::unique_ptr<PythonTlsPeer> server;
    TempFolder folder;
};

TEST_F(HttpsUncleanCloseTest, a_body_of_the_announced_length_is_received) {
    const ProgramRun run = receive("/big.bin");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("big.bin") == body) << local("big.bin").size();
    EXPECT_EQ(local("urlr.txt"), "");
    EXPECT_NE(local("logr.txt").find(server->url("/big.bin")), std::string::npos) << local("logr.txt");
}

TEST_F(HttpsUncleanCloseTest, a_body_cut_short_of_its_length_fails_and_keeps_every_byte) {
    const ProgramRun run = receive("/half/big.bin");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(local("urlr.txt").find(" Lost_Connection_(049%)\t " + server->url("/half/big.bin")),
              std::string::npos)
        << local("urlr.txt");
    EXPECT_TRUE(local("big.bin") == body.substr(0, body.size() / 2)) << local("big.bin").size();
}

TEST_F(HttpsUncleanCloseTest, without_a_length_an_unclean_close_is_a_lost_connection) {
    const ProgramRun run = receive("/no-length/big.bin");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("connection closed without TLS close_notify"), std::string::npos) << run.output;
    EXPECT_NE(local("urlr.txt").find(" Lost_Connection_(000%)\t " + server->url("/no-length/big.bin")),
              std::string::npos)
        << local("urlr.txt");
    EXPECT_TRUE(local("big.bin") == body) << local("big.bin").size();
}

}  // namespace
