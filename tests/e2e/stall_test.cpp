// A transfer on which no byte moves for StallTimeout seconds fails, and the walk goes on with the
// next entry; the peers here are loopback listeners that never answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "tests/support/canned_http_server.h"
#include "tests/support/program_run.h"
#include "tests/support/trickling_server.h"

namespace {

constexpr int BOUND_SECONDS = 40;

// A listener nobody accepts on: the system completes connections into its queue, takes the request
// into the socket's buffer, and nothing ever answers. With `fill`, the queue is full first, so that
// the next connection's SYN goes unanswered and its connect hangs.
class UnansweredListener {
  public:
    explicit UnansweredListener(bool fill) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, fill ? 0 : 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        for (int i = 0; fill && i < 3; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
            held_.push_back(s);
        }
    }
    ~UnansweredListener() {
        for (int s : held_) {
            ::close(s);
        }
        ::close(listener_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> held_;
};

struct StallCase {
    const char* name;
    bool fillQueue;
    bool upload;
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class StallTest : public ::testing::TestWithParam<StallCase> {
  protected:
    TempFolder folder;
};

TEST_P(StallTest, the_stalled_entry_fails_and_the_next_one_runs) {
    const StallCase& c = GetParam();
    UnansweredListener stalled(c.fillQueue);
    CannedHttpServer good(c.upload ? "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n"
                                   : "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    write_file(folder.path("p.ini"), "[Quorbel]\nStallTimeout=2\n");
    write_file(folder.path("up.bin"), std::string(3000, 'u'));
    const std::string args =
        c.upload ? "send-to " + stalled.url("/in/") + " up.bin send-to " + good.url("/in/") + " up.bin send"
                 : "add " + stalled.url("/f.bin") + " add " + good.url("/g.bin") + " receive";
    const ProgramRun run = run_quorbel_in(folder, args, "", BOUND_SECONDS);
    ASSERT_NE(run.status, RUN_TIMED_OUT) << "the run waited for ever";
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Timed out"), std::string::npos) << run.output;
    const std::string list = read_file(folder.path(c.upload ? "urls.txt" : "urlr.txt"));
    EXPECT_EQ(list.find("Awaiting_command"), std::string::npos) << list;
    EXPECT_EQ(list.find(good.url("/")), std::string::npos) << "the next entry ran: " << list;
    EXPECT_EQ(good.connections(), 1);
}

INSTANTIATE_TEST_SUITE_P(Peers, StallTest,
                         ::testing::Values(StallCase{"no_answer_to_a_get", false, false},
                                           StallCase{"no_answer_to_a_put", false, true},
                                           StallCase{"no_answer_to_the_connect", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string proxy_profile(int port, bool script = false) {
    return std::string("[Quorbel]\nStallTimeout=1\nFirewall=1\nUseHTTPScript=") + (script ? "1" : "0") +
           "\nFirewallAddressHTTP=127.0.0.1\nFirewallPortHTTP=" + std::to_string(port) + "\n";
}

constexpr const char* HELLO = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";

// A header or reply that moves a byte at a time but never ends is as stalled as a silent one.
struct TrickleCase {
    const char* name;
    const char* scheme;  // of the trickling entry's URL
    const char* opening;
    const char* trickle;
    bool viaProxy;  // the trickling server is the proxy, which also serves the next entry
    // A login script played at the proxy, waiting for "host:" far longer than StallTimeout.
    bool loginScript = false;
};

void PrintTo(const TrickleCase& c, std::ostream* out) {
    *out << c.name;
}

class EndlessAnswerTest : public ::testing::TestWithParam<TrickleCase> {
  protected:
    TempFolder folder;
};

TEST_P(EndlessAnswerTest, the_entry_times_out_and_the_next_one_runs) {
    const TrickleCase& c = GetParam();
    TricklingServer trickling(c.opening, c.trickle, 100, c.viaProxy ? HELLO : "",
                              c.loginScript ? "host:" : "");
    CannedHttpServer good(HELLO);
    const std::string stalledUrl =
        std::string(c.scheme) + "://127.0.0.1:" + std::to_string(trickling.port()) + "/f.bin";
    const std::string nextUrl = c.viaProxy ? "http://127.0.0.1:1/g.bin" : good.url("/g.bin");
    write_file(folder.path("p.ini"),
               c.viaProxy ? proxy_profile(trickling.port(), c.loginScript) : "[Quorbel]\nStallTimeout=1\n");
    write_file(folder.path("pxhttp.txt"), "TIMEOUT 30\r\nWAITSTRING \"host:\"\r\nEXIT\r\n");
    const ProgramRun run =
        run_quorbel_in(folder, "add " + stalledUrl + " add " + nextUrl + " receive", "", BOUND_SECONDS);
    ASSERT_NE(run.status, RUN_TIMED_OUT) << "the run waited for ever";
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Timed out"), std::string::npos) << run.output;
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_NE(list.find("/f.bin"), std::string::npos) << list;
    EXPECT_EQ(list.find("/g.bin"), std::string::npos) << "the next entry failed: " << list;
    EXPECT_EQ(read_file(folder.path("g.bin")), "hello");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EndlessAnswerTest,
    ::testing::Values(TrickleCase{"http_header", "http", "HTTP/1.1 200 OK\r\n", "X-Pad: more\r\n", false},
                      TrickleCase{"ftp_greeting", "ftp", "", "220-welcome\r\n", false},
                      TrickleCase{"ftp_reply_to_user", "ftp", "220 ready\r\n", "331-tell me more\r\n", false},
                      TrickleCase{"proxy_answer_to_connect", "https",
                                  "HTTP/1.0 200 Connection established\r\n", "Via: 1.0 x\r\n", true},
                      TrickleCase{"login_script_wait", "http", "Welcome\r\n", "Still no prompt\r\n", true,
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// The tunnelled entry ends as stalled; nothing of it (its socket's notifications, its step still
// on the stack) may end the entry after it, which goes to the same proxy.
TEST(ProxyStallTest, a_stalled_tunnel_leaves_the_next_entry_alone) {
    TempFolder folder;
    TricklingServer proxy("", "", 100, HELLO);
    write_file(folder.path("p.ini"), proxy_profile(proxy.port()));
    const ProgramRun run = run_quorbel_in(
        folder, "add https://127.0.0.1:1/f.bin add http://127.0.0.1:1/g.bin receive", "", BOUND_SECONDS);
    ASSERT_NE(run.status, RUN_TIMED_OUT) << "the run waited for ever";
    EXPECT_NE(run.output.find("Timed out"), std::string::npos) << run.output;
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_NE(list.find("/f.bin"), std::string::npos) << list;
    EXPECT_EQ(list.find("/g.bin"), std::string::npos) << "the next entry failed: " << list;
    EXPECT_EQ(read_file(folder.path("g.bin")), "hello");
    EXPECT_EQ(proxy.connections(), 2);
}

}  // namespace
