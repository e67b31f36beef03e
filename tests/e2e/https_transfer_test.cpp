// https:// and IPv6 with the real binary: downloads, resume, Basic auth and PUT against nginx with
// TLS, redirects between http:// and https://, certificates that fail, CONNECT through squid, and
// HTTP and FTP on ::1; checked in the files, the queue files and the logs.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

// Checks transfers whose outcome depends on which certificates the program trusts and which
// address family or proxy it goes through. HttpsTransferTest starts an nginx with a TLS and a
// plain port and names its CA in SSL_CERT_FILE, which the program inherits from the test process,
// so the variable has to be set before a run. Tests about trust point it at the system's CA file
// instead, and TearDown() removes it for the next test. Ipv6FtpTest needs none of this and runs
// one FTP exchange twice, in passive and in active mode.
std::string with_login(const std::string& url, const std::string& login) {
    // Searching for "://" serves both schemes: the host starts at 7 in an http URL and at 8 in an
    // https one. The URL must contain a scheme.
    const size_t hostStart = url.find("://") + 3;
    return url.substr(0, hostStart) + login + "@" + url.substr(hostStart);
}

class HttpsTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        nginx = TlsNginxPeer::start();
        if (!nginx) {
            GTEST_SKIP() << "nginx is not installed";
        }
        ::setenv("SSL_CERT_FILE", nginx->caFile().c_str(), 1);
    }
    // The environment belongs to the whole test process, so a value left behind would reach later
    // tests. This also runs after a skipped SetUp(), where unsetting does no harm.
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    std::string serve(const std::string& name, const std::string& contents) {
        write_file(nginx->docroot() + "/" + name, contents);
        return nginx->url("/" + name);
    }
    // An IPv6 host has to be passed with its brackets, as "[::1]", or its colons would run into
    // the port.
    std::string plain_url(const std::string& path, const char* host = "127.0.0.1") const {
        return std::string("http://") + host + ":" + std::to_string(nginx->plainPort()) + path;
    }
    // Reads the log anew on each call, so it also holds the requests of earlier runs in the same
    // test.
    std::string access_log() const { return read_file(nginx->folder() + "/.run/nginx-access.log"); }

    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args); }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    std::unique_ptr<TlsNginxPeer> nginx;
    TempFolder folder;
};

TEST_F(HttpsTransferTest, downloads_resume_with_range_and_a_complete_file_is_skipped) {
    const std::string whole = random_bytes(300000, 1), other = random_bytes(5000, 2);
    write_file(folder.path("half.bin"), whole.substr(0, 120000));
    write_file(folder.path("done.bin"), other);
    // The third address has its scheme in upper case, which must be recognised as https too.
    const ProgramRun run =
        quorbel("add " + serve("half.bin", whole) + " add " + serve("done.bin", other) +
                " add HTTPS://127.0.0.1:" + std::to_string(nginx->port()) + "/hello.txt receive");
    EXPECT_EQ(run.status, 0) << run.output;
    // Comparing inside EXPECT_TRUE keeps a failure from printing hundreds of thousands of random
    // bytes.
    EXPECT_TRUE(local("half.bin") == whole);
    EXPECT_TRUE(local("done.bin") == other);
    EXPECT_EQ(local("hello.txt"), read_file(nginx->docroot() + "/hello.txt"));
    EXPECT_NE(run.output.find("File Exists"), std::string::npos) << run.output;
    EXPECT_NE(access_log().find("\"GET /half.bin HTTP/1.0\" 206"), std::string::npos) << access_log();
    EXPECT_EQ(local("urlr.txt"), "");
    EXPECT_NE(local("logr.txt").find(nginx->url("/half.bin")), std::string::npos) << local("logr.txt");
}

TEST_F(HttpsTransferTest, basic_auth_and_put_work_over_tls) {
    const std::string secret = random_bytes(7000, 3), report = random_bytes(150000, 4);
    write_file(nginx->docroot() + "/private/secret.bin", secret);
    write_file(folder.path("report.bin"), report);
    // One command line does both directions: the download finishes its receive before the upload
    // is queued and sent.
    ProgramRun run = quorbel("add " + with_login(nginx->url("/private/secret.bin"), "qtest:qtest-pw") +
                             " receive send-to " + nginx->url("/upload/") + " report.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("secret.bin") == secret);
    EXPECT_TRUE(read_file(nginx->uploadDir() + "/report.bin") == report);
    EXPECT_EQ(local("urls.txt"), "");
}

TEST_F(HttpsTransferTest, redirects_go_both_ways_and_credentials_stay_with_their_host) {
    const std::string hello = read_file(nginx->docroot() + "/hello.txt");
    ProgramRun run = quorbel("add " + plain_url("/to-tls") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("hello.txt"), hello);
    EXPECT_NE(local("logr.txt").find(nginx->url("/hello.txt")), std::string::npos) << local("logr.txt");
    // Left in place, the file would count as complete in the next run, and the comparison would
    // pass without a download.
    std::remove(folder.path("hello.txt").c_str());

    run = quorbel("add " + nginx->url("/to-plain") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("hello.txt"), hello);

    // The plain server asks for a login it never gets: the TLS server's credentials stay there.
    run = quorbel("add " + with_login(nginx->url("/to-plain-private"), "qtest:qtest-pw") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    // The queued entry now holds the redirect's target, and the match shows that no login was put
    // into its URL.
    EXPECT_NE(local("urlr.txt").find(" No_such_file\t " + plain_url("/private/hello.txt")), std::string::npos)
        << local("urlr.txt");
    const std::string log = access_log();
    const size_t at = log.find("GET /private/hello.txt");
    ASSERT_NE(at, std::string::npos) << log;
    const size_t start = log.rfind('\n', at) + 1;  // npos + 1 is the start of the log
    EXPECT_EQ(log.substr(start, at - start).find("qtest"), std::string::npos) << log;
}

TEST_F(HttpsTransferTest, a_certificate_that_does_not_verify_fails_the_entry_with_the_reason) {
    ::setenv("SSL_CERT_FILE", "/etc/ssl/certs/ca-certificates.crt", 1);  // the system's, without the test CA
    const ProgramRun run = quorbel("add " + serve("f.bin", "data") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    // A failed verification counts as a failed connection, not as a missing file, because no
    // request is made.
    EXPECT_NE(local("urlr.txt").find(" Connect_Failed\t " + nginx->url("/f.bin")), std::string::npos)
        << local("urlr.txt");
    EXPECT_NE(run.output.find("Certificate not trusted: unable to get local issuer certificate"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(local("f.bin"), "");
}

TEST_F(HttpsTransferTest, the_trust_file_lets_through_the_certificate_it_names_for_its_server) {
    ::setenv("SSL_CERT_FILE", "/etc/ssl/certs/ca-certificates.crt", 1);  // the system's: an unknown issuer
    const std::string fingerprint = certificate_fingerprint(nginx->folder() + "/.run/tls/good.pem");
    const std::string url = serve("t.bin", "trusted");
    std::string asOpensslPrintsIt;  // upper case, its bytes apart by colons
    // Two hex digits make one byte: "a1b2c3" becomes "a1:b2:c3" here and "A1:B2:C3" after the
    // transform.
    for (size_t at = 0; at < fingerprint.size(); at += 2) {
        asOpensslPrintsIt += (at == 0 ? "" : ":") + fingerprint.substr(at, 2);
    }
    std::transform(asOpensslPrintsIt.begin(), asOpensslPrintsIt.end(), asOpensslPrintsIt.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string server = "127.0.0.1:" + std::to_string(nginx->port());
    // Three spellings must all be accepted: a space and LF, a comment line followed by a tab and
    // CRLF, and the form with colons in upper case.
    for (const std::string& line :
         {server + " " + fingerprint + "\n", "# mine\n" + server + "\t" + fingerprint + "\r\n",
          server + " " + asOpensslPrintsIt + "\n"}) {
        write_file(folder.path("trusted-servers"), line);
        // Without this, the second and third turns would find the file complete and prove nothing
        // about their line.
        std::remove(folder.path("t.bin").c_str());
        const ProgramRun run = quorbel("add " + url + " receive");
        EXPECT_EQ(run.status, 0) << line << run.output;
        EXPECT_EQ(local("t.bin"), "trusted") << line;
    }
}

TEST_F(HttpsTransferTest, http_and_https_reach_servers_on_ipv6_loopback) {
    const std::string hello = read_file(nginx->docroot() + "/hello.txt");
    const std::string bytes = random_bytes(40000, 5);
    // The returned URL is not used, because the address below has to be the IPv6 one.
    serve("six.bin", bytes);
    const std::string tls = "https://[::1]:" + std::to_string(nginx->port());
    ProgramRun run = quorbel("add " + plain_url("/hello.txt", "[::1]") + " add " + tls + "/six.bin receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("hello.txt"), hello);
    EXPECT_TRUE(local("six.bin") == bytes);
    // A log line begins with the client's address, so this shows that a request came in over IPv6.
    EXPECT_NE(access_log().find("::1 - - "), std::string::npos) << access_log();
}

TEST_F(HttpsTransferTest, https_goes_through_the_proxy_by_connect) {
    auto squid = SquidPeer::start();
    if (!squid) {
        GTEST_SKIP() << "squid is not installed";
    }
    const std::string bytes = random_bytes(60000, 6);
    // The proxy settings named for HTTP apply to https addresses as well.
    write_file(folder.path("p.ini"),
               "[Quorbel]\nFirewall=1\nFirewallAddressHTTP=127.0.0.1\nFirewallPortHTTP=" +
                   std::to_string(squid->port()) + "\n");
    const ProgramRun run = quorbel("add " + serve("tunnel.bin", bytes) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("tunnel.bin") == bytes);
    const std::string proxyLog = read_file(squid->folder() + "/.run/squid/access.log");
    // The file alone could have come directly from nginx; the CONNECT record proves that it went
    // through squid.
    EXPECT_NE(proxyLog.find("CONNECT 127.0.0.1:" + std::to_string(nginx->port())), std::string::npos)
        << proxyLog;

    // This squid reaches 127.0.0.1 only: a tunnel to ::1 is refused, and nothing goes out in the clear.
    const std::string refused = "https://[::1]:" + std::to_string(nginx->port()) + "/tunnel.bin";
    // The last check expects no contents, so the file from the first run has to go.
    std::remove(folder.path("tunnel.bin").c_str());
    const ProgramRun second = quorbel("add " + refused + " receive");
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("Proxy refused the tunnel"), std::string::npos) << second.output;
    // A tunnel the proxy refuses is marked like a server that can't be reached, and the entry
    // stays queued.
    EXPECT_NE(local("urlr.txt").find(" Connect_Failed\t " + refused), std::string::npos) << local("urlr.txt");
    EXPECT_EQ(local("tunnel.bin"), "");
}

TEST_F(HttpsTransferTest, long_names_keep_the_whole_last_segment_when_set) {
    const std::string bytes = random_bytes(3000, 7);
    const std::string url = serve("a-long-file-name.tar.gz", bytes);
    write_file(folder.path("p.ini"), "[Quorbel]\nLongNames=1\n");
    ProgramRun run = quorbel("add " + url + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("a-long-file-name.tar.gz") == bytes);
    // With LongNames=0 the name is cut to its first 8 characters and the last extension:
    // "a-long-file-name.tar.gz" gives "a-long-f" and ".gz". The file from the first run has
    // another name, so it doesn't cause a skip.
    write_file(folder.path("p.ini"), "[Quorbel]\nLongNames=0\n");
    run = quorbel("add " + url + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("a-long-f.gz") == bytes);
}

TEST_F(HttpsTransferTest, a_speed_limit_still_moves_every_byte_both_ways) {
    const std::string down = random_bytes(200000, 8), up = random_bytes(100000, 9);
    write_file(folder.path("up.bin"), up);
    // Only the contents are compared, not the time taken; bytes lost or doubled while the transfer
    // is held back would show.
    write_file(folder.path("p.ini"), "[Quorbel]\nSpeedLimit=2000\n");
    const ProgramRun run = quorbel("add " + serve("down.bin", down) + " receive send-to " +
                                   nginx->url("/upload/") + " up.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("down.bin") == down);
    EXPECT_TRUE(read_file(nginx->uploadDir() + "/up.bin") == up);
}

// The parameter is true for passive mode and false for active mode.
class Ipv6FtpTest : public ::testing::TestWithParam<bool> {};

TEST_P(Ipv6FtpTest, ftp_on_ipv6_loopback_uses_the_extended_data_commands) {
    auto peer = PyftpdPeer::start();
    if (!peer) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempFolder folder;
    const bool passive = GetParam();
    write_file(folder.path("p.ini"), std::string("[Quorbel]\nPassive=") + (passive ? "1" : "0") + "\n");
    // The same bytes travel both ways under different names, so the download can't stand in for
    // the upload or the other way round.
    const std::string bytes = random_bytes(50000, 10);
    write_file(peer->root() + "/six.bin", bytes);
    write_file(folder.path("sent.bin"), bytes);
    const std::string base = "ftp://[::1]:" + std::to_string(peer->port());
    const ProgramRun run = run_quorbel_in(
        folder, "add " + base + "/six.bin receive send-to " + base + "/incoming/ sent.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(read_file(folder.path("six.bin")) == bytes);
    EXPECT_TRUE(read_file(peer->incomingDir() + "/sent.bin") == bytes);
    const std::string log = read_file(peer->folder() + "/.run/pyftpd.log");
    // PASV and PORT can only carry IPv4 addresses, so over ::1 the program has to use EPSV when
    // passive and EPRT when active.
    EXPECT_NE(log.find(passive ? "EPSV" : "EPRT"), std::string::npos) << log;
    // The older command must not even be tried first. The space after PORT limits the match to the
    // command with its argument.
    EXPECT_EQ(log.find(passive ? "PASV" : "PORT "), std::string::npos) << log;
}

// Names the two cases "passive" and "active"; without the function gtest would number them 0 and
// 1.
INSTANTIATE_TEST_SUITE_P(Modes, Ipv6FtpTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "passive" : "active"; });

}  // namespace
