#include "tests/support/peer_servers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/cutting_relay.h"

namespace {

// A client socket whose reads give up after a few seconds, so that a silent peer fails the test
// instead of hanging it.
class Connection {
  public:
    explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        timeval timeout{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection() { ::close(fd_); }

    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    void send(const std::string& text) {
        ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
    }

    std::string readAll() {
        std::string text = pending_;
        char buffer[65536];
        ssize_t got;
        while ((got = ::recv(fd_, buffer, sizeof buffer, 0)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

    // One FTP reply with all its lines: a first line "ddd-" goes on to a line "ddd ".
    std::string readReply() {
        std::string reply;
        std::string line;
        while (readLine(line)) {
            reply += line;
            if (reply.size() >= 4 && reply[3] != '-') {
                break;
            }
            if (reply.size() >= 4 && line.compare(0, 3, reply, 0, 3) == 0 && line.size() > 3 &&
                line[3] == ' ') {
                break;
            }
        }
        return reply;
    }

  private:
    bool readLine(std::string& line) {
        char buffer[4096];
        std::size_t end;
        while ((end = pending_.find("\r\n")) == std::string::npos) {
            ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
        line = pending_.substr(0, end + 2);
        pending_.erase(0, end + 2);
        return true;
    }

    int fd_;
    bool connected_ = false;
    std::string pending_;
};

std::string exchange(int port, const std::string& request) {
    Connection connection(port);
    connection.send(request);
    return connection.readAll();
}

std::string put_request(const std::string& path, const std::string& body, const std::string& headers = "") {
    return "PUT " + path + " HTTP/1.0\r\n" + headers + "Content-length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// The port of a 227 reply's "(h1,h2,h3,h4,p1,p2)".
int passive_port(const std::string& reply) {
    int h1, h2, h3, h4, p1, p2;
    auto open = reply.find('(');
    if (open == std::string::npos ||
        std::sscanf(reply.c_str() + open, "(%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2) != 6) {
        return -1;
    }
    return p1 * 256 + p2;
}

void expect_login(Connection& connection, const std::string& user, const std::string& password) {
    connection.send("USER " + user + "\r\n");
    EXPECT_EQ(connection.readReply().substr(0, 4), "331 ") << user;
    connection.send("PASS " + password + "\r\n");
    EXPECT_EQ(connection.readReply().substr(0, 4), "230 ") << user;
}

void expect_passive_port_in_range(Connection& connection, const FtpPeer& peer) {
    connection.send("PASV\r\n");
    int port = passive_port(connection.readReply());
    EXPECT_GE(port, peer.passiveFirst());
    EXPECT_LE(port, peer.passiveLast());
}

void expect_stops_completely(PeerServer& peer) {
    const auto processes = peer.processes();
    EXPECT_FALSE(processes.empty());
    EXPECT_TRUE(peer.stop()) << peer.log();
    for (pid_t pid : processes) {
        EXPECT_FALSE(process_alive(pid)) << pid;
    }
}

const std::string kAuthorization = "Authorization: Basic cXRlc3Q6cXRlc3QtcHc=\r\n";

struct HttpCase {
    std::string request;
    std::string statusLine;
    std::string part;
};

TEST(NginxPeerTest, answers_on_every_location_the_tests_use) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    const std::string hello = read_file(nginx->docroot() + "/hello.txt");
    const std::string size = std::to_string(hello.size());
    const HttpCase cases[] = {
        {"GET /hello.txt HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK", "\r\n\r\n" + hello},
        {"HEAD /hello.txt HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK", "Content-Length: " + size + "\r\n"},
        {"GET /hello.txt HTTP/1.0\r\nRange: bytes=6-\r\n\r\n", "HTTP/1.1 206 Partial Content",
         "Content-Range: bytes 6-" + std::to_string(hello.size() - 1) + "/" + size + "\r\n"},
        {"GET /hello.txt HTTP/1.0\r\nRange: bytes=" + size + "-\r\n\r\n",
         "HTTP/1.1 416 Requested Range Not Satisfiable", "Content-Range: bytes */" + size + "\r\n"},
        {"GET /private/hello.txt HTTP/1.0\r\n\r\n", "HTTP/1.1 401 Unauthorized",
         "WWW-Authenticate: Basic realm=\"Quorbel test\"\r\n"},
        {"GET /private/hello.txt HTTP/1.0\r\n" + kAuthorization + "\r\n", "HTTP/1.1 200 OK",
         "\r\n\r\n" + hello},
        {"GET /redirect HTTP/1.0\r\n\r\n", "HTTP/1.1 302 Moved Temporarily",
         "Location: " + nginx->url("/hello.txt") + "\r\n"},
        {"GET /redirect-relative HTTP/1.0\r\n\r\n", "HTTP/1.1 302", "Location: /hello.txt\r\n"},
        {"GET /gone HTTP/1.0\r\n\r\n", "HTTP/1.1 404 Not Found", ""},
        {"GET /missing.txt HTTP/1.0\r\n\r\n", "HTTP/1.1 404 Not Found", ""},
        {put_request("/hello.txt", "x"), "HTTP/1.1 405 Not Allowed", ""},
    };
    for (const auto& test : cases) {
        const std::string answer = exchange(nginx->port(), test.request);
        EXPECT_EQ(answer.substr(0, test.statusLine.size()), test.statusLine) << test.request;
        EXPECT_NE(answer.find(test.part), std::string::npos) << test.request << answer;
    }
    expect_stops_completely(*nginx);
}

TEST(NginxPeerTest, stores_uploads_beyond_the_default_body_limit) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    std::string body(3 << 20, 'q');
    body.back() = '!';
    EXPECT_EQ(exchange(nginx->port(), put_request("/upload/deep/big.bin", body)).substr(0, 12),
              "HTTP/1.1 201");
    EXPECT_EQ(read_file(nginx->uploadDir() + "/deep/big.bin"), body);
    EXPECT_EQ(exchange(nginx->port(), put_request("/upload/deep/big.bin", "short")).substr(0, 12),
              "HTTP/1.1 204");
    EXPECT_EQ(read_file(nginx->uploadDir() + "/deep/big.bin"), "short");
    EXPECT_EQ(exchange(nginx->port(), put_request("/private/sent.txt", "secret")).substr(0, 12),
              "HTTP/1.1 401");
    EXPECT_EQ(
        exchange(nginx->port(), put_request("/private/sent.txt", "secret", kAuthorization)).substr(0, 12),
        "HTTP/1.1 201");
    EXPECT_EQ(read_file(nginx->privateDir() + "/sent.txt"), "secret");
}

TEST(VsftpdPeerTest, greets_logs_in_and_stops_with_its_sessions) {
    auto vsftpd = VsftpdPeer::start();
    if (!vsftpd) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    Connection anonymous(vsftpd->port());
    EXPECT_EQ(anonymous.readReply(), "220 (vsFTPd 3.0.3)\r\n");
    expect_login(anonymous, "anonymous", "guest@example.com");
    expect_passive_port_in_range(anonymous, *vsftpd);
    Connection ftp(vsftpd->port());
    ftp.readReply();
    expect_login(ftp, "ftp", "x");
    if (vsftpd->hasPeerUser()) {
        Connection qtest(vsftpd->port());
        qtest.readReply();
        expect_login(qtest, kPeerUser, kPeerPassword);
    }
    // Each session has processes of its own (in a session of their own), still running here.
    EXPECT_GE(vsftpd->processes().size(), 3u);
    expect_stops_completely(*vsftpd);
}

TEST(PyftpdPeerTest, greets_with_several_lines_and_logs_in) {
    auto pyftpd = PyftpdPeer::start();
    if (!pyftpd) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    Connection anonymous(pyftpd->port());
    const std::string greeting = anonymous.readReply();
    EXPECT_EQ(greeting.substr(0, 4), "220-");
    EXPECT_TRUE(greeting.ends_with("\r\n220 \r\n")) << greeting;
    expect_login(anonymous, "anonymous", "guest@example.com");
    expect_passive_port_in_range(anonymous, *pyftpd);
    for (const auto& [user, password] : {std::pair{"ftp", "x"}, std::pair{kPeerUser, kPeerPassword}}) {
        Connection connection(pyftpd->port());
        connection.readReply();
        expect_login(connection, user, password);
    }
    expect_stops_completely(*pyftpd);
}

// The unpacked servers: both accounts, the passive range, and every process gone at the stop.
template <typename Peer>
void expect_unpacked_server_serves(const char* name) {
    auto peer = Peer::start();
    if (!peer) {
        GTEST_SKIP() << name << " is not unpacked or not runnable here";
    }
    std::vector<std::unique_ptr<Connection>> sessions;
    for (const auto& [user, password] :
         {std::pair{"anonymous", "guest@example.com"}, std::pair{kPeerUser, kPeerPassword}}) {
        sessions.push_back(std::make_unique<Connection>(peer->port()));
        Connection& session = *sessions.back();
        EXPECT_EQ(session.readReply().substr(0, 3), "220") << name;
        // pure-ftpd lets anonymous in at USER, without asking for a password.
        session.send("USER " + std::string(user) + "\r\n");
        const std::string reply = session.readReply().substr(0, 4);
        if (reply != "230 ") {
            EXPECT_EQ(reply, "331 ") << user;
            session.send("PASS " + std::string(password) + "\r\n");
            EXPECT_EQ(session.readReply().substr(0, 4), "230 ") << user;
        }
        expect_passive_port_in_range(session, *peer);
    }
    EXPECT_GE(peer->processes().size(), 3u) << "a process per session";
    expect_stops_completely(*peer);
}

TEST(UnpackedFtpPeerTest, proftpd_logs_in_both_users_and_stops_with_its_sessions) {
    expect_unpacked_server_serves<ProftpdPeer>("proftpd");
}

TEST(UnpackedFtpPeerTest, pure_ftpd_logs_in_both_users_and_stops_with_its_sessions) {
    expect_unpacked_server_serves<PureFtpdPeer>("pure-ftpd");
}

TEST(SquidPeerTest, fetches_from_loopback_servers_only) {
    auto nginx = NginxPeer::start();
    auto squid = SquidPeer::start();
    if (!nginx || !squid) {
        GTEST_SKIP() << "nginx or squid is not installed";
    }
    const std::string answer =
        exchange(squid->port(), "GET " + nginx->url("/hello.txt") + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("\r\n\r\n" + read_file(nginx->docroot() + "/hello.txt")), std::string::npos);
    EXPECT_EQ(exchange(squid->port(), "GET http://192.0.2.1/hello.txt HTTP/1.0\r\n\r\n").substr(0, 12),
              "HTTP/1.1 403");
    expect_stops_completely(*squid);
}

TEST(SshdPeerTest, greets_as_ssh_2_and_stops_with_its_connections) {
    auto sshd = SshdPeer::start();
    if (!sshd) {
        GTEST_SKIP() << "sshd is not installed, or the tests do not run as root";
    }
    Connection connection(sshd->port());
    ASSERT_TRUE(connection.connected());
    char banner[8] = {};
    ASSERT_EQ(::recv(connection.fd(), banner, 7, MSG_WAITALL), 7);
    EXPECT_STREQ(banner, "SSH-2.0");
    // The connection has a process of its own by now.
    EXPECT_GE(sshd->processes().size(), 2u);
    expect_stops_completely(*sshd);
}

TEST(CuttingRelayTest, closes_one_connection_after_the_given_bytes_of_the_answer) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    write_file(nginx->docroot() + "/big.bin", std::string(1 << 20, 'b'));
    CuttingRelay relay(nginx->port(), 1000);
    ASSERT_NE(relay.port(), 0);
    const std::string answer = exchange(relay.port(), "GET /big.bin HTTP/1.0\r\n\r\n");
    EXPECT_EQ(answer.size(), 1000u);
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_FALSE(Connection(relay.port()).connected());
}

}  // namespace
