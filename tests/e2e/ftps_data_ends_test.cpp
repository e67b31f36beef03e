// An FTPS download's data connection: how its end is judged, with pyftpdlib made to end it badly
// (without TLS's closing alert when the file's size is unknown, where the final reply decides; cut
// mid-file with a size known, where the size decides and the bytes that came stay for a resume),
// and a server that takes only data connections resuming the control connection's session.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

class FtpsDataEndsTest : public ::testing::Test {
  protected:
    // False (and the test skips) without pyftpdlib's TLS.
    bool start(const std::string& fault) {
        peer = PyftpdPeer::start(PeerTls::explicitTls, fault);
        if (peer) {
            ::setenv("SSL_CERT_FILE", peer->caFile().c_str(), 1);
        }
        return peer != nullptr;
    }
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    ProgramRun receive(const std::string& name) {
        return run_quorbel_in(folder, "--verbose add " + peer->url("/" + name, "ftpes") + " receive", "", 60);
    }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    TempFolder folder;
    std::unique_ptr<PyftpdPeer> peer;
};

TEST_F(FtpsDataEndsTest, without_close_notify_a_file_of_unknown_size_is_whole_after_226) {
    if (!start("unclean")) {
        GTEST_SKIP() << "pyftpdlib with TLS is not installed";
    }
    const std::string whole = random_bytes(300000, 51);
    write_file(peer->root() + "/unclean.bin", whole);
    const ProgramRun run = receive("unclean.bin");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    EXPECT_NE(run.output.find("502 SIZE not offered here."), std::string::npos) << run.output;
    EXPECT_TRUE(local("unclean.bin") == whole) << local("unclean.bin").size() << " bytes";
    EXPECT_EQ(local("urlr.txt"), "");
}

TEST_F(FtpsDataEndsTest, a_tls_stream_cut_mid_file_fails_clearly_and_keeps_the_bytes_that_came) {
    if (!start("cut")) {
        GTEST_SKIP() << "pyftpdlib with TLS is not installed";
    }
    const std::string whole = random_bytes(300000, 52);
    write_file(peer->root() + "/cut.bin", whole);
    const ProgramRun run = receive("cut.bin");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("failed: Lost_Connection_(050%) (connection closed without TLS close_notify)"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(local("cut.bin") == whole.substr(0, 150000)) << local("cut.bin").size() << " bytes";
    EXPECT_NE(local("urlr.txt").find(peer->url("/cut.bin", "ftpes")), std::string::npos) << local("urlr.txt");
}

struct ReuseCase {
    const char* name;
    bool reusePossible;
};

class FtpsSessionReuseTest : public FtpsDataEndsTest, public ::testing::WithParamInterface<ReuseCase> {};

// The program always resumes: a server that can recognise the session takes its data connection,
// and one whose data side knows no session refuses it, which fails the entry with its reply.
TEST_P(FtpsSessionReuseTest, a_server_requiring_session_reuse_takes_the_data_connection_when_it_can) {
    auto server = ReuseFtpsPeer::start(GetParam().reusePossible);
    if (!server) {
        GTEST_SKIP() << "python3 is not installed";
    }
    ::setenv("SSL_CERT_FILE", server->caFile().c_str(), 1);
    const std::string url = server->url("/hello.txt", "ftpes");
    const ProgramRun run = run_quorbel_in(folder, "--verbose add " + url + " receive", "", 60);
    const std::string log = read_file(server->folder() + "/.run/reuse-ftps.log");
    if (GetParam().reusePossible) {
        EXPECT_EQ(run.status, 0) << run.output << log;
        EXPECT_EQ(local("hello.txt"), read_file(server->root() + "/hello.txt"));
        EXPECT_EQ(log.find("without the control connection's session"), std::string::npos) << log;
    } else {
        EXPECT_EQ(run.status, 1) << run.output << log;
        EXPECT_NE(run.output.find("(522 SSL connection failed: session reuse required)"), std::string::npos)
            << run.output;
        EXPECT_NE(local("urlr.txt").find(url), std::string::npos) << local("urlr.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpsSessionReuseTest,
                         ::testing::Values(ReuseCase{"session_known", true},
                                           ReuseCase{"session_unknown", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
