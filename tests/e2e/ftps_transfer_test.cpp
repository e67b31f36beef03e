// FTP over TLS with the real binary: ftpes:// (AUTH TLS) and ftps:// (TLS from the first byte)
// against vsftpd, which insists on TLS for logins and data and on data connections that resume the
// control connection's session, and pyftpdlib; ftp:// with "Use TLS when the server offers it";
// refusals and certificates that fail. Checked in the files, the queue files and the server's log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

// One server and the URL scheme that fits how it is started: ftps goes with implicitTls and ftpes
// with explicitTls. The URLs are built from `scheme` alone, so a mismatched pair would speak the
// wrong opening to the server.
struct TlsServerCase {
    const char* name;
    const char* scheme;
    // A function rather than a running peer, so that building the table starts no server: the
    // fixture calls it when its test begins. A null result means the server cannot be had, and
    // SetUp turns that into a skip.
    std::function<std::unique_ptr<FtpPeer>()> start;
};

// Holds what the FTPS tests share: the folder the program runs in, its profile and the certificate
// file it is told to trust. Servers are left to the derived fixture or to the test body.
class FtpsTransferTest : public ::testing::Test {
  protected:
    // The environment belongs to the whole test process, so a value left behind would decide which
    // certificates a later test accepts.
    void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

    // Call this before the run that needs it. It replaces the previous value, so two calls do not
    // trust two peers; a test that needs two CAs joins them in one file, as the proxy test does.
    void trust(const FtpPeer& peer) { ::setenv("SSL_CERT_FILE", peer.caFile().c_str(), 1); }
    // Writes p.ini anew, so a second call must repeat the settings that are still needed.
    void profile(const std::string& lines) { write_file(folder.path("p.ini"), "[Quorbel]\n" + lines); }
    // The assertions search the output for the FTP dialogue, commands after "> " and replies after
    // "< ", which is why these runs are verbose.
    ProgramRun quorbel(const std::string& args) {
        return run_quorbel_in(folder, "--verbose " + args, "", 60);
    }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    // Runs within one test share this folder and so its queue files: an entry that failed in one
    // run is still in urlr.txt when the next run says "receive".
    TempFolder folder;
};

// Runs each TEST_P body once for each server in the table at the foot of the tests that use it.
class FtpsServersTest : public FtpsTransferTest, public ::testing::WithParamInterface<TlsServerCase> {
  protected:
    // A skip here keeps the test body from running, so the bodies use `peer` without a null check.
    // TearDown still runs after a skip and has to check for itself.
    void SetUp() override {
        peer = GetParam().start();
        if (!peer) {
            GTEST_SKIP() << GetParam().name << " is not available";
        }
        trust(*peer);
    }
    std::string url(const std::string& path) const { return peer->url(path, GetParam().scheme); }

    // Hides the base version, so it must call it to have SSL_CERT_FILE removed. The peer is still
    // alive here, because members are destroyed after TearDown.
    void TearDown() override {
        if (HasFailure() && peer)
            std::cerr << read_file(peer->folder() + "/.run/pyftpd.log");
        FtpsTransferTest::TearDown();
    }
    std::unique_ptr<FtpPeer> peer;
};

// Covers a resumed download, a fresh one and an upload in one run. Comparing bytes proves the
// transfers; the searches of the output prove how they were made.
TEST_P(FtpsServersTest, downloads_resumes_and_uploads_with_protected_data) {
    const std::string whole = random_bytes(700000, 11), sent = random_bytes(400000, 12);
    write_file(peer->root() + "/big.bin", whole);
    // The first 250000 of 700000 bytes are already here, so 450000 remain. If they were appended
    // at another offset, the comparison with `whole` would fail.
    write_file(folder.path("big.bin"), whole.substr(0, 250000));
    write_file(folder.path("up.bin"), sent);
    const ProgramRun run = quorbel("add " + url("/big.bin") + " add " + url("/hello.txt") +
                                   " receive send-to " + url("/incoming/") + " up.bin send");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing hundreds of kilobytes of random
    // bytes, as EXPECT_EQ would.
    EXPECT_TRUE(local("big.bin") == whole);
    EXPECT_EQ(local("hello.txt"), read_file(peer->root() + "/hello.txt"));
    EXPECT_TRUE(read_file(peer->incomingDir() + "/up.bin") == sent);
    // A finished entry leaves its queue, so both the receive and the send queue must end up empty.
    EXPECT_EQ(local("urlr.txt"), "");
    EXPECT_EQ(local("urls.txt"), "");
    EXPECT_NE(local("logr.txt").find(url("/big.bin")), std::string::npos) << local("logr.txt");
    // Unprotected data connections would deliver the same bytes, so the command that asks for
    // protection has to be looked for.
    EXPECT_NE(run.output.find("PROT P"), std::string::npos) << run.output;
    // Fetching the file again from 0 would also end with the right bytes; this offset shows that
    // the partial file was used.
    EXPECT_NE(run.output.find("REST 250000"), std::string::npos) << run.output;
}

// With Passive=0 the client announces an address and the server connects back to it, so TLS has to
// start on a connection the client accepted. Both directions are tried.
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
    // Without this check a run that ignored the profile and stayed passive would pass as well.
    EXPECT_NE(run.output.find("PORT "), std::string::npos) << run.output;
}

// The last argument turns `name` into part of the test's name, so names must be unique and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Servers, FtpsServersTest,
    ::testing::Values(
        TlsServerCase{"vsftpd_explicit", "ftpes", [] { return VsftpdPeer::start(PeerTls::explicitTls); }},
        TlsServerCase{"vsftpd_implicit", "ftps", [] { return VsftpdPeer::start(PeerTls::implicitTls); }},
        TlsServerCase{"pyftpdlib_explicit", "ftpes", [] { return PyftpdPeer::start(PeerTls::explicitTls); }},
        TlsServerCase{"proftpd_explicit", "ftpes", [] { return ProftpdPeer::start(PeerTls::explicitTls); }},
        TlsServerCase{"proftpd_implicit", "ftps", [] { return ProftpdPeer::start(PeerTls::implicitTls); }},
        TlsServerCase{"pure_ftpd_explicit", "ftpes",
                      [] { return PureFtpdPeer::start(PeerTls::explicitTls); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two servers without TLS refuse in different words, and both entries are in one run, so the first
// failure must not stop the second entry from being tried.
TEST_F(FtpsTransferTest, ftpes_fails_clearly_when_the_server_refuses_auth_tls) {
    auto vsftpd = VsftpdPeer::start();
    auto pyftpd = PyftpdPeer::start();
    if (!vsftpd || !pyftpd) {
        GTEST_SKIP() << "vsftpd or pyftpdlib is not installed";
    }
    const ProgramRun run = quorbel("add " + vsftpd->url("/hello.txt", "ftpes") + " add " +
                                   pyftpd->url("/hello.txt", "ftpes") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string list = local("urlr.txt");
    // The failed entry must stay queued with its state, a tab and its URL, ready for another try.
    EXPECT_NE(list.find(" Connect_Failed\t " + vsftpd->url("/hello.txt", "ftpes")), std::string::npos)
        << list;
    EXPECT_NE(list.find(" Connect_Failed\t " + pyftpd->url("/hello.txt", "ftpes")), std::string::npos)
        << list;
    // The reply codes differ, 530 and 500, so the two searches cannot be satisfied by the same
    // server's refusal.
    EXPECT_NE(run.output.find("AUTH TLS refused: 530 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("AUTH TLS refused: 500 "), std::string::npos) << run.output;
    // The session must end before the login: with ftpes, a refused AUTH may not fall back to
    // sending the user name in the clear.
    EXPECT_EQ(run.output.find("> USER"), std::string::npos) << run.output;
    EXPECT_EQ(local("hello.txt"), "");
}

TEST_F(FtpsTransferTest, ftp_uses_tls_when_offered_only_with_the_setting) {
    auto secure = VsftpdPeer::start(PeerTls::explicitTls);
    auto plain = PyftpdPeer::start();
    if (!secure || !plain) {
        GTEST_SKIP() << "vsftpd or pyftpdlib is not installed";
    }
    trust(*secure);
    write_file(secure->root() + "/s.bin", random_bytes(90000, 21));
    write_file(plain->root() + "/p.bin", random_bytes(80000, 22));

    // Without the setting ftp:// stays plain, and this server wants TLS for any login.
    ProgramRun run = quorbel("add " + secure->url("/s.bin") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.find("AUTH TLS"), std::string::npos) << run.output;

    profile("FtpTlsWhenOffered=1\n");
    run = quorbel("add " + secure->url("/s.bin") + " add " + plain->url("/p.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output << secure->log();
    EXPECT_TRUE(local("s.bin") == read_file(secure->root() + "/s.bin"));
    EXPECT_TRUE(local("p.bin") == read_file(plain->root() + "/p.bin"));
    // 234 is the reply that accepts AUTH, so s.bin came over TLS and not through a plain login.
    EXPECT_NE(run.output.find("< 234 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("< 500 "), std::string::npos) << run.output;  // pyftpdlib has no AUTH here
    EXPECT_EQ(local("logr.txt").find("Connect_Failed"), std::string::npos);
}

// The peers' CA is not in the system's store, so verification must fail both after AUTH TLS and on
// a connection that starts with TLS.
TEST_F(FtpsTransferTest, a_certificate_the_store_rejects_fails_both_schemes_with_the_reason) {
    auto explicitPeer = VsftpdPeer::start(PeerTls::explicitTls);
    auto implicitPeer = VsftpdPeer::start(PeerTls::implicitTls);
    if (!explicitPeer || !implicitPeer) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    ::setenv("SSL_CERT_FILE", "/etc/ssl/certs/ca-certificates.crt", 1);  // the system's, without the test CA
    const ProgramRun run = quorbel("add " + explicitPeer->url("/hello.txt", "ftpes") + " add " +
                                   implicitPeer->url("/hello.txt", "ftps") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string list = local("urlr.txt");
    EXPECT_NE(list.find(" Connect_Failed\t " + explicitPeer->url("/hello.txt", "ftpes")), std::string::npos)
        << list;
    EXPECT_NE(list.find(" Connect_Failed\t " + implicitPeer->url("/hello.txt", "ftps")), std::string::npos)
        << list;
    const std::string reason = "Certificate not trusted: unable to get local issuer certificate";
    const size_t first = run.output.find(reason);
    // Must stop the test on a miss: npos + 1 wraps to 0, and the next search would then start over
    // from the beginning.
    ASSERT_NE(first, std::string::npos) << run.output;
    // Searching on from first + 1 demands a second occurrence, one for each of the two entries.
    EXPECT_NE(run.output.find(reason, first + 1), std::string::npos) << run.output;
    // The certificate is judged before the login, so no user name may have gone to either server.
    EXPECT_EQ(run.output.find("> USER"), std::string::npos) << run.output;
    EXPECT_EQ(local("hello.txt"), "");
}

// PASV and PORT carry only IPv4 addresses, so over ::1 the client has to use their extended forms,
// EPSV and EPRT.
TEST_F(FtpsTransferTest, ipv6_loopback_works_passive_and_active) {
    auto pyftpd = PyftpdPeer::start(PeerTls::explicitTls);
    if (!pyftpd) {
        GTEST_SKIP() << "pyftpdlib is not available";
    }
    trust(*pyftpd);
    const std::string down = random_bytes(120000, 23), up = random_bytes(110000, 24);
    write_file(pyftpd->root() + "/six.bin", down);
    // Written once for both passes, so the test also relies on an upload leaving its source file
    // in place.
    write_file(folder.path("six-up.bin"), up);
    const std::string base = "ftpes://[::1]:" + std::to_string(pyftpd->port());
    for (const char* passive : {"1", "0"}) {
        SCOPED_TRACE(passive);
        profile(std::string("Passive=") + passive + "\n");
        // Both results of the first pass are removed; otherwise the active pass could find
        // complete files and succeed without moving the bytes.
        std::remove(folder.path("six.bin").c_str());
        std::remove((pyftpd->root() + "/six-up.bin").c_str());
        const ProgramRun run =
            quorbel("add " + base + "/six.bin receive send-to " + base + "/ six-up.bin send");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(local("six.bin") == down);
        EXPECT_TRUE(read_file(pyftpd->root() + "/six-up.bin") == up);
        // In the EPRT argument 2 stands for IPv6 and ::1 is the client's own address, so the
        // search covers the address family as well as the command.
        EXPECT_NE(run.output.find(passive[0] == '1' ? "> EPSV" : "> EPRT |2|::1|"), std::string::npos)
            << run.output;
    }
}

// Three runs in one folder: no trust file, one naming the server with a wrong fingerprint, and one
// naming the right one. The entry that fails in the first two is completed in the third.
TEST_F(FtpsTransferTest, a_self_signed_certificate_passes_only_as_the_trust_file_names_it) {
    auto selfSigned = VsftpdPeer::start(PeerTls::implicitTls, "self-ip");
    auto good = VsftpdPeer::start(PeerTls::explicitTls);
    if (!selfSigned || !good) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    // The store knows only the other server's CA, so nothing but the trust file can let the
    // self-signed certificate through.
    trust(*good);
    const std::string fingerprint = certificate_fingerprint(selfSigned->folder() + "/.run/tls/self-ip.pem");
    // A SHA-256 digest is 32 bytes, hence 64 hex digits. With an empty value the searches below
    // would no longer prove which certificate was shown.
    ASSERT_EQ(fingerprint.size(), 64u);
    const std::string server = "127.0.0.1:" + std::to_string(selfSigned->port());
    const std::string url = selfSigned->url("/hello.txt", "ftps");
    const std::string hello = read_file(selfSigned->root() + "/hello.txt");

    // Batch mode asks nobody: the entry fails with what the line to add needs.
    ProgramRun run = quorbel("add " + url + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(local("urlr.txt").find(" Connect_Failed\t " + url), std::string::npos) << local("urlr.txt");
    EXPECT_NE(run.output.find("Certificate not trusted: self-signed certificate (" + server + " SHA-256 " +
                              fingerprint + ")"),
              std::string::npos)
        << run.output;

    // Named with another certificate: a warning with both. Another server's line trusts nothing here.
    const std::string other(64, 'a');
    // The right fingerprint stands under port 1 and a wrong one under the real port. A lookup by
    // fingerprint alone would wrongly accept the server.
    write_file(folder.path("trusted-servers"),
               "127.0.0.1:1 " + fingerprint + "\n" + server + " " + other + "\n");
    // No "add" here: the entry still queued from the failed run is tried again.
    run = quorbel("receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Warning: the certificate of " + server + " has changed: trusted SHA-256 " +
                              other + ", shown SHA-256 " + fingerprint),
              std::string::npos)
        << run.output;

    // Named with its own: downloads and uploads go, their data connections as well. A certificate
    // the store accepts passes whatever the file says of its server.
    const std::string sent = random_bytes(150000, 31);
    write_file(folder.path("trusted.bin"), sent);
    // The first line checks that a comment is tolerated. The last gives the CA-signed server a
    // wrong fingerprint, which must not matter.
    write_file(folder.path("trusted-servers"), "# mine\n" + server + " " + fingerprint + "\n127.0.0.1:" +
                                                   std::to_string(good->port()) + " " + other + "\n");
    // The self-signed server's download is not added again, since it is still queued from the runs
    // before; the empty urlr.txt checked below shows that it finished too.
    run = quorbel("add " + good->url("/hello.txt", "ftpes") + " receive send-to " +
                  selfSigned->url("/incoming/", "ftps") + " trusted.bin send");
    EXPECT_EQ(run.status, 0) << run.output << selfSigned->log();
    EXPECT_EQ(local("hello.txt"), hello);
    EXPECT_TRUE(read_file(selfSigned->incomingDir() + "/trusted.bin") == sent);
    EXPECT_EQ(local("urlr.txt"), "");
}

// With the proxy on and no FTP script, the control connection and each passive data connection are
// CONNECT tunnels through it, never a proxy GET; active mode cannot go that way.
TEST_F(FtpsTransferTest, through_the_http_proxy_every_connection_is_a_connect_tunnel) {
    auto squid = SquidPeer::start();
    auto explicitPeer = VsftpdPeer::start(PeerTls::explicitTls);
    auto implicitPeer = VsftpdPeer::start(PeerTls::implicitTls);
    if (!squid || !explicitPeer || !implicitPeer) {
        GTEST_SKIP() << "squid or vsftpd is not installed";
    }
    // Each peer made a CA of its own: both are trusted.
    write_file(folder.path("ca.pem"), read_file(explicitPeer->caFile()) + read_file(implicitPeer->caFile()));
    ::setenv("SSL_CERT_FILE", folder.path("ca.pem").c_str(), 1);
    // Kept in a variable because the second profile has to repeat these lines and add Passive=0.
    const std::string proxy = "Firewall=1\nUseFTPScript=0\nFirewallAddressFTP=127.0.0.1\nFirewallPortFTP=" +
                              std::to_string(squid->port()) + "\n";
    profile(proxy);
    const std::string down = random_bytes(200000, 41), up = random_bytes(100000, 42);
    write_file(implicitPeer->root() + "/via.bin", down);
    write_file(folder.path("via-up.bin"), up);
    // One transfer uses implicit and the other explicit TLS, so both ways of starting TLS are
    // carried through a tunnel.
    ProgramRun run = quorbel("add " + implicitPeer->url("/via.bin", "ftps") + " receive send-to " +
                             explicitPeer->url("/incoming/", "ftpes") + " via-up.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("via.bin") == down);
    EXPECT_TRUE(read_file(explicitPeer->incomingDir() + "/via-up.bin") == up);
    const std::string access = read_file(squid->folder() + "/.run/squid/access.log");
    // Only the control ports are known beforehand; the data connections are covered by the count
    // below.
    EXPECT_NE(access.find("CONNECT 127.0.0.1:" + std::to_string(implicitPeer->port())), std::string::npos)
        << access;
    EXPECT_NE(access.find("CONNECT 127.0.0.1:" + std::to_string(explicitPeer->port())), std::string::npos)
        << access;
    EXPECT_EQ(access.find("GET "), std::string::npos) << access;
    size_t tunnels = 0;
    for (size_t at = access.find("CONNECT "); at != std::string::npos; at = access.find("CONNECT ", at + 1)) {
        ++tunnels;
    }
    // Two servers with one control and one data connection each make 4. A data connection that
    // bypassed the proxy would lower the count although the files arrived whole.
    EXPECT_EQ(tunnels, 4u) << "two control and two data connections:\n" << access;

    // In active mode the server would have to connect to the client, which a CONNECT tunnel cannot
    // carry, so the entry must fail with advice instead of bypassing the proxy.
    profile(proxy + "Passive=0\n");
    run = quorbel("add " + implicitPeer->url("/hello.txt", "ftps") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("active mode cannot go through the HTTP proxy: turn Passive on"),
              std::string::npos)
        << run.output;
}

}  // namespace
