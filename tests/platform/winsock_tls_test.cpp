// TLS over the socket layer against nginx on loopback, with certificates the peer made from its own
// CA: the notifications around the handshake and after it, the verification failures and their
// texts, numeric addresses of both families, and blocking sockets.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/winsock/extensions.h"
#include "tests/platform/winsock_fixture.h"
#include "tests/support/peer_servers.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace winsock_testing;

constexpr const char* kHello = "Hello from the Quorbel test peer.";

class WinsockTls : public WinsockTest {
  protected:
    static void SetUpTestSuite() { nginx = TlsNginxPeer::start().release(); }
    static void TearDownTestSuite() {
        delete nginx;
        nginx = nullptr;
    }

    void SetUp() override {
        if (nginx == nullptr) {
            GTEST_SKIP() << "nginx is not installed";
        }
        trust(nginx->caFile());
        WinsockTest::SetUp();
    }

    void TearDown() override {
        if (nginx != nullptr) {
            WinsockTest::TearDown();
        }
        ::unsetenv("SSL_CERT_FILE");
    }

    // The trust store is read when the first session of a start is set up.
    static void trust(const std::string& file) { ::setenv("SSL_CERT_FILE", file.c_str(), 1); }

    static NETADDRESS address_of(const char* text, int port) {
        NETADDRESS address{};
        EXPECT_EQ(WSATextToAddress(text, &address), 0);
        address.port = ws_htons(static_cast<WORD>(port));
        return address;
    }

    // A selected socket with TLS for `name` asked for before the connect to `address`.
    SOCKET connect_tls(const char* address, int port, const char* name) {
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_EQ(WSAAsyncSelect(s, window, UM_SOCKET, FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE), 0);
        EXPECT_EQ(WSAStartTls(s, name), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        const NETADDRESS target = address_of(address, port);
        EXPECT_EQ(WSAConnectAddresses(s, &target, 1), SOCKET_ERROR);
        EXPECT_TRUE(wait_for(s, FD_CONNECT));
        return s;
    }

    // Sends a GET for /hello.txt and reads the reply `chunk` bytes per FD_READ, until the peer closes
    // or, when `keepOpen`, until the text has come (the peer keeps the connection open then).
    std::string fetch(SOCKET s, const std::string& host, size_t chunk, bool keepOpen = false) {
        const std::string request = "GET /hello.txt HTTP/1.1\r\nHost: " + host +
                                    (keepOpen ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(ws_send(s, request.data(), static_cast<int>(request.size()), 0),
                  static_cast<int>(request.size()));
        std::string reply;
        const bool done = read_until(s, chunk, reply, [&] {
            return keepOpen ? reply.find(kHello) != std::string::npos : count(s, FD_CLOSE) > 0;
        });
        EXPECT_TRUE(done) << reply;
        return reply;
    }

    // Reads up to `chunk` bytes into `reply` for each FD_READ that comes, until `enough`.
    bool read_until(SOCKET s, size_t chunk, std::string& reply, const std::function<bool()>& enough) {
        std::vector<char> buffer(chunk);
        return pump_until([&] {
            for (; readsSeen < count(s, FD_READ); ++readsSeen) {
                const int got = ws_recv(s, buffer.data(), static_cast<int>(chunk), 0);
                reply.append(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
            }
            return enough();
        });
    }

    size_t readsSeen = 0;

    static std::string failure_of(SOCKET s) {
        char text[256];
        return WSAGetTlsFailure(s, text, sizeof text) >= 0 ? text : "";
    }

    static TlsNginxPeer* nginx;
};

TlsNginxPeer* WinsockTls::nginx = nullptr;

TEST_F(WinsockTls, connect_comes_after_the_handshake_and_reads_come_for_bytes_tls_holds) {
    SOCKET s = connect_tls("127.0.0.1", nginx->port(), "good.test");
    EXPECT_EQ(error_of(s, FD_CONNECT), 0) << failure_of(s);
    ASSERT_TRUE(wait_for(s, FD_WRITE));
    EXPECT_EQ(count(s, FD_CONNECT), 1u);
    // Seven bytes a time on a connection the peer keeps open: the rest of each record waits
    // decrypted, where no poll of the descriptor can see it.
    const std::string first = fetch(s, "good.test", 7, true);
    EXPECT_EQ(first.rfind("HTTP/1.1 200", 0), 0u) << first;
    EXPECT_EQ(count(s, FD_CLOSE), 0u);
    EXPECT_NE(fetch(s, "good.test", 7).find(kHello), std::string::npos);
    EXPECT_EQ(count(s, FD_CLOSE), 1u);
    EXPECT_EQ(error_of(s, FD_CLOSE), 0);
    char more[8];
    EXPECT_EQ(ws_recv(s, more, sizeof more, 0), 0);
    EXPECT_EQ(failure_of(s), "");
}

// The session reads ahead: a read that ends with a record may leave whole records behind it,
// already off the descriptor, on a connection the peer keeps open.
TEST_F(WinsockTls, records_read_ahead_are_read_while_the_descriptor_is_quiet) {
    const std::string body = random_bytes(200000, 11);
    write_file(nginx->docroot() + "/many.bin", body);
    SOCKET s = connect_tls("127.0.0.1", nginx->port(), "good.test");
    ASSERT_EQ(error_of(s, FD_CONNECT), 0) << failure_of(s);
    ASSERT_TRUE(wait_for(s, FD_WRITE));
    const std::string request = "GET /many.bin HTTP/1.1\r\nHost: good.test\r\n\r\n";
    ASSERT_EQ(ws_send(s, request.data(), static_cast<int>(request.size()), 0),
              static_cast<int>(request.size()));
    std::string reply;
    // 4 KiB a read: each fourth read ends where a 16 KiB record does.
    const bool whole = read_until(s, 4096, reply, [&] {
        return reply.size() >= body.size() &&
               reply.compare(reply.size() - body.size(), body.size(), body) == 0;
    });
    EXPECT_TRUE(whole) << reply.size() << " bytes came";
    EXPECT_EQ(count(s, FD_CLOSE), 0u);
}

// A control connection is read without FD_READ, in a wait that polls: its TLS records wake that wait
// as soon as they come, not when the wait's bound runs out.
TEST_F(WinsockTls, a_reply_read_without_fd_read_wakes_the_polling_wait_when_it_comes) {
    SOCKET s = connect_tls("127.0.0.1", nginx->port(), "good.test");
    ASSERT_EQ(error_of(s, FD_CONNECT), 0) << failure_of(s);
    ASSERT_TRUE(wait_for(s, FD_WRITE));
    ASSERT_EQ(WSAAsyncSelect(s, window, UM_SOCKET, FD_WRITE | FD_CLOSE), 0);
    ASSERT_TRUE(wait_for(s, FD_WRITE, 2));  // selected again on a writable socket
    char byte;
    EXPECT_EQ(ws_recv(s, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    const std::string request = "GET /hello.txt HTTP/1.1\r\nHost: good.test\r\n\r\n";
    ASSERT_EQ(ws_send(s, request.data(), static_cast<int>(request.size()), 0),
              static_cast<int>(request.size()));
    // As the program's reply wait: a pass of the wait, then the read again.
    const uint64_t start = monotonic_milliseconds();
    int got = SOCKET_ERROR;
    while (got == SOCKET_ERROR && monotonic_milliseconds() - start < 10000) {
        wait_for_input(10000);
        got = ws_recv(s, &byte, 1, 0);
    }
    EXPECT_LT(monotonic_milliseconds() - start, 5000u) << "woken by the reply";
    EXPECT_EQ(got, 1);
    EXPECT_EQ(byte, 'H');
}

// Python's ssl server closes without close_notify: every byte still comes, and then the end is
// reported as a cut, unlike nginx's clean close above.
TEST_F(WinsockTls, a_stream_ended_without_close_notify_reads_whole_and_then_reports_the_cut) {
    auto python = PythonTlsPeer::start();
    if (!python) {
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    }
    trust(python->caFile());
    SOCKET s = connect_tls("127.0.0.1", python->port(), "good.test");
    ASSERT_EQ(error_of(s, FD_CONNECT), 0) << failure_of(s);
    ASSERT_TRUE(wait_for(s, FD_WRITE));
    const std::string reply = fetch(s, "good.test", 7);
    EXPECT_NE(reply.find(kHello), std::string::npos) << reply;
    EXPECT_EQ(count(s, FD_CLOSE), 1u);
    EXPECT_EQ(error_of(s, FD_CLOSE), WSAETLSCUT);
    char more[8];
    EXPECT_EQ(ws_recv(s, more, sizeof more, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETLSCUT);
}

// Only a certificate rejected for its issuer alone is the application's to trust; once it does, the
// connect is reported again and the socket carries data.
TEST_F(WinsockTls, certificates_that_do_not_verify_fail_the_connect_with_the_reason) {
    const struct {
        const char* name;
        const char* trustFile;  // null: the peer's CA
        const char* failure;
        bool trustable;
    } cases[] = {
        {"expired.test", nullptr, "Certificate not trusted: certificate has expired", false},
        {"wrong.test", nullptr, "Certificate not trusted: hostname mismatch", false},
        {"self.test", nullptr, "Certificate not trusted: self-signed certificate", true},
        {"good.test", "/etc/ssl/certs/ca-certificates.crt",
         "Certificate not trusted: unable to get local issuer certificate", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(WSACleanup(), 0);  // so that the next start reads the trust store named now
        trust(c.trustFile != nullptr ? c.trustFile : nginx->caFile());
        WSADATA data;
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
        notifications().clear();
        SOCKET s = connect_tls("127.0.0.1", nginx->port(), c.name);
        settle();
        EXPECT_EQ(count(s, FD_CONNECT), 1u);
        EXPECT_EQ(error_of(s, FD_CONNECT), WSAECERTIFICATE);
        EXPECT_EQ(count(s, FD_WRITE), 0u) << "nothing may be sent to a peer that did not verify";
        EXPECT_EQ(failure_of(s), c.failure);
        EXPECT_EQ(ws_send(s, "GET", 3, 0), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAECERTIFICATE);
        TLSPEERINFO peer{};
        if (!c.trustable) {
            EXPECT_EQ(WSAGetTlsPeer(s, &peer), SOCKET_ERROR);
            EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
            EXPECT_EQ(WSATrustTlsPeer(s), SOCKET_ERROR);
            EXPECT_EQ(closesocket(s), 0);
            continue;
        }
        ASSERT_EQ(WSAGetTlsPeer(s, &peer), 0);
        EXPECT_EQ(std::string(peer.fingerprint).size(), 64u);
        EXPECT_EQ("Certificate not trusted: " + std::string(peer.reason), c.failure);
        EXPECT_NE(std::string(peer.subject).find("CN="), std::string::npos) << peer.subject;
        notifications().clear();
        readsSeen = 0;
        ASSERT_EQ(WSATrustTlsPeer(s), 0);
        ASSERT_TRUE(wait_for(s, FD_WRITE));
        EXPECT_EQ(error_of(s, FD_CONNECT), 0);
        EXPECT_NE(fetch(s, c.name, 64).find(kHello), std::string::npos);
        EXPECT_EQ(closesocket(s), 0);
    }
}

TEST_F(WinsockTls, tls_can_start_on_a_connected_socket_and_numeric_addresses_are_checked) {
    const struct {
        const char* address;
        const char* name;
        const char* hostHeader;
    } cases[] = {{"127.0.0.1", "127.0.0.1", "127.0.0.1"},
                 {"::1", "::1", "[::1]"},
                 {"127.0.0.1", "localhost", "localhost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notifications().clear();
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_EQ(WSAAsyncSelect(s, window, UM_SOCKET, FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE), 0);
        const NETADDRESS target = address_of(c.address, nginx->port());
        ASSERT_EQ(WSAConnectAddresses(s, &target, 1), SOCKET_ERROR);
        ASSERT_TRUE(wait_for(s, FD_WRITE));
        ASSERT_EQ(error_of(s, FD_CONNECT), 0);
        notifications().clear();
        readsSeen = 0;
        // As after a proxy's answer to CONNECT: the plain connection is there, TLS comes now.
        EXPECT_EQ(WSAStartTls(s, c.name), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        char early[4];
        EXPECT_EQ(ws_recv(s, early, sizeof early, 0), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
        ASSERT_TRUE(wait_for(s, FD_WRITE));
        EXPECT_EQ(error_of(s, FD_CONNECT), 0) << failure_of(s);
        EXPECT_NE(fetch(s, c.hostHeader, 64).find(kHello), std::string::npos);
        closesocket(s);
    }
}

TEST_F(WinsockTls, servers_without_tls_or_with_a_version_below_1_2_fail_the_handshake) {
    SOCKET plain = connect_tls("127.0.0.1", nginx->plainPort(), "good.test");
    EXPECT_EQ(error_of(plain, FD_CONNECT), WSAESECURECONNECTION);
    EXPECT_EQ(failure_of(plain).rfind("Secure connection failed: ", 0), 0u) << failure_of(plain);
    SOCKET legacy = connect_tls("127.0.0.1", nginx->legacyPort(), "good.test");
    EXPECT_EQ(error_of(legacy, FD_CONNECT), WSAESECURECONNECTION);
    EXPECT_EQ(failure_of(legacy), "Secure connection failed: tlsv1 alert protocol version");
}

TEST_F(WinsockTls, blocking_socket_shakes_hands_before_the_call_returns) {
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const NETADDRESS target = address_of("127.0.0.1", nginx->port());
    ASSERT_EQ(WSAConnectAddresses(s, &target, 1), 0);
    ASSERT_EQ(WSAStartTls(s, "good.test"), 0) << failure_of(s);
    const std::string request = "GET /hello.txt HTTP/1.0\r\n\r\n";
    ASSERT_EQ(ws_send(s, request.data(), static_cast<int>(request.size()), 0),
              static_cast<int>(request.size()));
    std::string reply;
    char buffer[256];
    for (int got; (got = ws_recv(s, buffer, sizeof buffer, 0)) > 0;) {
        reply.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_NE(reply.find(kHello), std::string::npos) << reply;

    SOCKET refused = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAConnectAddresses(refused, &target, 1), 0);
    EXPECT_EQ(WSAStartTls(refused, "self.test"), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECERTIFICATE);
}

}  // namespace
