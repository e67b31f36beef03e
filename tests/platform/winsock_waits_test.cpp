// The program's waits sleep in poll(): a socket that a caller reads without FD_READ (the control
// connection) or accepts on without FD_ACCEPT wakes the wait when input comes, once per call.
#include <string>

#include "tests/platform/winsock_fixture.h"

namespace {

using namespace winsock_testing;

using WinsockWaits = WinsockTest;

constexpr int LONG_WAIT = 10000;
constexpr uint64_t WOKEN_EARLY = 5000;

uint64_t milliseconds_waited(int limit) {
    const uint64_t start = monotonic_milliseconds();
    wait_for_input(limit);
    return monotonic_milliseconds() - start;
}

void send_text(SOCKET s, const std::string& text) {
    ASSERT_EQ(ws_send(s, text.data(), static_cast<int>(text.size()), 0), static_cast<int>(text.size()));
}

void expect_would_block(int result) {
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(WinsockWaits, input_on_a_socket_being_read_wakes_the_wait_once_per_read) {
    SOCKET client, server;
    connect_pair(FD_WRITE | FD_CLOSE, &client, &server);  // as a control connection
    char byte;
    expect_would_block(ws_recv(client, &byte, 1, 0));
    send_text(server, "2");
    EXPECT_LT(milliseconds_waited(LONG_WAIT), WOKEN_EARLY) << "woken by the input";
    EXPECT_GE(milliseconds_waited(50), 40u) << "input left unread must not keep the waits awake";

    ASSERT_EQ(ws_recv(client, &byte, 1, 0), 1);
    expect_would_block(ws_recv(client, &byte, 1, 0));
    send_text(server, "3");
    EXPECT_LT(milliseconds_waited(LONG_WAIT), WOKEN_EARLY) << "the next read asks again";
    settle();
    EXPECT_TRUE(notifications().empty()) << "waking posts nothing";
}

// The download's message loop runs while the control connection's final reply comes in: that must
// not spend the wake-up that the reply reader's wait needs later.
TEST_F(WinsockWaits, the_message_loop_neither_wakes_for_such_input_nor_uses_it_up) {
    SOCKET client, server;
    connect_pair(FD_WRITE | FD_CLOSE, &client, &server);
    char byte;
    expect_would_block(ws_recv(client, &byte, 1, 0));
    send_text(server, "226");
    SetTimer(window, 1, 50, nullptr);
    const uint64_t start = monotonic_milliseconds();
    WaitMessage();
    EXPECT_GE(monotonic_milliseconds() - start, 40u) << "only the timer ends the message loop's wait";
    KillTimer(window, 1);
    EXPECT_LT(milliseconds_waited(LONG_WAIT), WOKEN_EARLY);
}

TEST_F(WinsockWaits, a_fresh_connection_wakes_the_wait_before_its_first_read) {
    SOCKET client, server;
    connect_pair(FD_WRITE | FD_CLOSE, &client, &server);
    send_text(server, "220 ready");
    EXPECT_LT(milliseconds_waited(LONG_WAIT), WOKEN_EARLY);
}

TEST_F(WinsockWaits, a_connection_to_a_listener_being_accepted_on_wakes_the_wait) {
    WORD port;
    SOCKET listener = listening_socket(&port);
    make_non_blocking(listener);
    EXPECT_EQ(ws_accept(listener, nullptr, nullptr), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    SOCKET caller = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in target = loopback(port);
    ASSERT_EQ(ws_connect(caller, as_address(target), sizeof target), 0);
    EXPECT_LT(milliseconds_waited(LONG_WAIT), WOKEN_EARLY);
    EXPECT_NE(ws_accept(listener, nullptr, nullptr), INVALID_SOCKET);
}

}  // namespace
