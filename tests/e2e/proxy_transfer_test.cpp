// Downloads through squid as the HTTP proxy ("firewall"), for http:// and for ftp:// URLs, with the
// real binary: the file arrives whole and squid's own log shows that the request went through it.
#include <gtest/gtest.h>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

// Runs the real program against a live squid and a local origin server. SetUp starts the proxy and
// writes a p.ini that names its port for both HTTP and FTP; each test then puts a random file on
// its origin server and hands the URL to one shared helper, which downloads it and checks the
// traces left by the program and by squid. A server that is not installed skips the test.
class ProxyTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        squid = SquidPeer::start();
        if (!squid) {
            // Skipping in SetUp also keeps the test body from running, so the tests can use squid
            // without a null check.
            GTEST_SKIP() << "squid is not installed";
        }
        const std::string port = std::to_string(squid->port());
        write_file(folder.path("p.ini"),
                   "[Quorbel]\nFirewall=1\nUseFTPScript=0\nUseHTTPScript=0\n"
                   "FirewallAddressHTTP=127.0.0.1\nFirewallPortHTTP=" +
                       port + "\nFirewallAddressFTP=127.0.0.1\nFirewallPortFTP=" + port + "\n");
    }

    // Receives `url` into `name` and checks what the user and the proxy see afterwards.
    void expect_received_through_the_proxy(const std::string& url, const std::string& name,
                                           const std::string& contents) {
        const ProgramRun run = run_quorbel_in(folder, "add " + url + " receive");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(read_file(folder.path(name)) == contents)
            << read_file(folder.path(name)).size() << " bytes";
        // An entry that was received leaves the list, so nothing is left to fetch again.
        EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
        EXPECT_NE(read_file(folder.path("logr.txt")).find(url), std::string::npos)
            << read_file(folder.path("logr.txt"));
        const std::string access = read_file(squid->folder() + "/.run/squid/access.log");
        // The whole URL after GET is the form used towards a proxy; a direct connection would
        // leave no line here.
        EXPECT_NE(access.find("GET " + url), std::string::npos) << access;
    }

    std::unique_ptr<SquidPeer> squid;
    TempFolder folder;
};

TEST_F(ProxyTransferTest, an_http_url_is_fetched_through_the_proxy) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    const std::string contents = random_bytes(150000, 21);
    write_file(nginx->docroot() + "/via.bin", contents);
    expect_received_through_the_proxy(nginx->url("/via.bin"), "via.bin", contents);
}

TEST_F(ProxyTransferTest, an_ftp_url_is_asked_of_the_proxy_as_an_http_request) {
    auto ftp = PyftpdPeer::start();
    if (!ftp) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    const std::string contents = random_bytes(90000, 22);
    write_file(ftp->root() + "/via.bin", contents);
    expect_received_through_the_proxy(ftp->url("/via.bin"), "via.bin", contents);
    const std::string dialogue = read_file(ftp->folder() + "/.run/pyftpd.log");
    EXPECT_NE(dialogue.find("RETR"), std::string::npos) << "squid fetched it by FTP: " << dialogue;
}

}  // namespace
