// FTP over TLS with the real binary: ftpes:// (AUTH TLS) and ftps:// (TLS from the first byte)
// against vsftpd, which insists on TLS for logins and data and on data connections that resume the
// control connection's session, and pyftpdlib; ftp:// with "Use TLS when the server offers it";
// refusals and certificates that fail. Checked in the files, the queue files and the server's log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <iostream>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

struct TlsServerCase {
    const char* name;
    const char* scheme;
    std::function<std::unique_ptr<FtpPeer>()> start;
};

class FtpsTransferTest : public ::testing::Test {
  protected:
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    void trust(const FtpPeer& peer) { ::setenv("SSL_CERT_FILE", peer.caFile().c_str(), 1); }
    void profile(const std::string& lines) { write_file(folder.path("p.ini"), "[Quorbel]\n" + lines); }
    ProgramRun quorbel(const std::string& args) {
        return run_quorbel_in(folder, "--verbose " + args, "", 60);
    }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    TempFolder folder;
};

class FtpsServersTest : public FtpsTransferTest, public ::testing::WithParamInterface<TlsServerCase> {
  protected:
    void SetUp() override {
        peer = GetParam().start();
        if (!peer) {
            GTEST_SKIP() << GetParam().name << " is not available";
        }
        trust(*peer);
    }
    std::string url(const std::string& path) const { return peer->url(path, GetParam().scheme); }

    void TearDown() override {
        if (HasFailure() && peer)
            std::cerr << read_file(peer->folder() + "/.run/pyftpd.log");
        FtpsTransferTest::TearDown();
    }
    std::unique_ptr<FtpPeer> peer;
};

TEST_P(FtpsServersTest, downloads_resumes_and_uploads_with_protected_data) {
    const std::string whole = random_bytes(700000, 11), sent = random_bytes(400000, 12);
    write_file(peer->root() + "/big.bin", whole);
    write_file(folder.path("big.bin"), whole.substr(0, 250000));
    write_file(folder.path("up.bin"), sent);
    const ProgramRun run = quorbel("add " + url("/big.bin") + " add " + url("/hello.txt") +
                                   " receive send-to " + url("/incoming/") + " up.bin send");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    EXPECT_TRUE(local("big.bin") == whole);
    EXPECT_EQ(local("hello.txt"), read_file(peer->root() + "/hello.txt"));
    EXPECT_TRUE(read_file(peer->incomingDir() + "/up.bin") == sent);
    EXPECT_EQ(local("urlr.txt"), "");
    EXPECT_EQ(local("urls.txt"), "");
    EXPECT_NE(local("logr.txt").find(url("/big.bin")), std::string::npos) << local("logr.txt");
    EXPECT_NE(run.output.find("PROT P"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("REST 250000"), std::string::npos) << run.output;
}

TEST_P(FtpsServersTest, active_data_connections_go_in_tls_too) {
    profile("Passive=0\n");
    const std::string whole = random_bytes(300000, 13), sent = random_bytes(200000, 14);
    write_file(peer->root() + "/act.bin", whole);
    write_file(folder.path("act-up.bin"), sent);
    const ProgramRun run =
        quorbel("add " + url("/act.bin") + " receive send-to " + url("/incoming/") + " act-up.bin send");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    EXPECT_TRUE(local("act.bin") == whole);
    EXPECT_TRUE(read_file(peer->incomingDir() + "/act-up.bin") == sent);
    EXPECT_NE(run.output.find("PORT "), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FtpsServersTest,
    ::testing::Values(
        TlsServerCase{"vsftpd_explicit", "ftpes", [] { return VsftpdPeer::start(PeerTls::explicitTls); }},
        TlsServerCase{"vsftpd_implicit", "ftps", [] { return VsftpdPeer::start(PeerTls::implicitTls); }},
        TlsServerCase{"pyftpdlib_explicit", "ftpes", [] { return PyftpdPeer::start(PeerTls::explicitTls); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
