// WSAAsyncSelect on loopback: which notifications are posted, when, and when they come again.
#include <string>
#include <vector>

#include "tests/platform/winsock_fixture.h"

namespace {

using namespace winsock_testing;

using WinsockSelect = WinsockTest;

// Makes a single ws_recv call and returns what it gave, which may be less than `length`. An error
// and the end of the data both come back as an empty string, so tests that must tell them apart
// call ws_recv themselves.
std::string receive(SOCKET s, int length) {
    std::string text(length, '\0');
    const int received = ws_recv(s, text.data(), length, 0);
    text.resize(received > 0 ? received : 0);
    return text;
}

// Expects one call to take the whole text, which suits the few bytes sent here. A failed ASSERT
// leaves only this helper; the calling test goes on.
void send_text(SOCKET s, const std::string& text) {
    ASSERT_EQ(ws_send(s, text.data(), static_cast<int>(text.size()), 0), static_cast<int>(text.size()));
}

TEST_F(WinsockSelect, connect_in_progress_posts_connect_without_error_then_write) {
    WORD port;
    SOCKET listener = listening_socket(&port);
    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Selecting notifications also makes the socket non-blocking, which is why the connect below
    // returns at once with WSAEWOULDBLOCK.
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_WRITE | FD_CONNECT), 0);
    const sockaddr_in target = loopback(port);
    ASSERT_EQ(ws_connect(client, as_address(target), sizeof target), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    // Waits for the later of the two notifications and then settles, so the count of 2 also
    // catches a repeated or stray one.
    ASSERT_TRUE(wait_for(client, FD_WRITE));
    settle();
    ASSERT_EQ(notifications().size(), 2u);
    const Notification& connected = notifications()[0];
    EXPECT_EQ(connected.message, UM_SOCKET);
    EXPECT_EQ(connected.wParam, client);
    EXPECT_EQ(connected.low, FD_CONNECT);
    EXPECT_EQ(connected.high, 0);
    EXPECT_EQ(notifications()[1].low, FD_WRITE);
    EXPECT_EQ(notifications()[1].high, 0);
    closesocket(listener);
}

TEST_F(WinsockSelect, connect_to_closed_port_posts_connect_with_refusal) {
    SOCKET probe = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in any = loopback(0);
    ASSERT_EQ(ws_bind(probe, as_address(any), sizeof any), 0);
    // Binding to port 0 lets the system pick a free port. After the close nothing listens there,
    // so a connect is refused.
    const WORD closedPort = port_of(probe);
    closesocket(probe);  // bound but never listening, and now gone

    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_WRITE | FD_CONNECT), 0);
    const sockaddr_in target = loopback(closedPort);
    ASSERT_EQ(ws_connect(client, as_address(target), sizeof target), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(wait_for(client, FD_CONNECT));
    settle();
    ASSERT_EQ(notifications().size(), 1u) << "no FD_WRITE for a connection that was never made";
    EXPECT_EQ(notifications()[0].high, WSAECONNREFUSED);
}

// FD_READ is posted once and then stays off until a recv. Here six bytes give one; reading three
// leaves three and brings the second; reading those leaves nothing, so no third comes until "g"
// arrives.
TEST_F(WinsockSelect, read_comes_once_until_recv_and_again_while_data_remain) {
    SOCKET client, server;
    connect_pair(FD_READ, &client, &server);
    send_text(server, "abcdef");
    ASSERT_TRUE(wait_for(client, FD_READ));
    settle();
    EXPECT_EQ(count(client, FD_READ), 1u) << "not again before recv";

    EXPECT_EQ(receive(client, 3), "abc");
    ASSERT_TRUE(wait_for(client, FD_READ, 2)) << "again: data remain";
    EXPECT_EQ(receive(client, 3), "def");
    settle();
    EXPECT_EQ(count(client, FD_READ), 2u) << "nothing left to read";

    send_text(server, "g");
    ASSERT_TRUE(wait_for(client, FD_READ, 3)) << "the last recv enabled it again";
    EXPECT_EQ(notifications().size(), 3u);
}

TEST_F(WinsockSelect, close_comes_once_and_only_after_all_data_was_read) {
    SOCKET client, server;
    connect_pair(FD_READ | FD_CLOSE, &client, &server);
    send_text(server, "abcdef");
    // The peer closes at once, so the end of the connection is already waiting behind six unread
    // bytes.
    closesocket(server);
    ASSERT_TRUE(wait_for(client, FD_READ));
    EXPECT_EQ(receive(client, 3), "abc");
    ASSERT_TRUE(wait_for(client, FD_READ, 2));
    settle();
    EXPECT_EQ(count(client, FD_CLOSE), 0u) << "three bytes are still unread";

    // Asks for 10 bytes and gets the 3 that are left. This read empties the socket and lets
    // FD_CLOSE through.
    EXPECT_EQ(receive(client, 10), "def");
    ASSERT_TRUE(wait_for(client, FD_CLOSE));
    EXPECT_EQ(error_of(client, FD_CLOSE), 0) << "a clean close";
    char byte;
    // A result of 0 means the end of the data. Reading it must bring neither a second FD_CLOSE nor
    // another FD_READ, as the counts below check.
    EXPECT_EQ(ws_recv(client, &byte, 1, 0), 0);
    settle();
    EXPECT_EQ(count(client, FD_CLOSE), 1u);
    EXPECT_EQ(count(client, FD_READ), 2u) << "the end of the data is no FD_READ";
}

TEST_F(WinsockSelect, close_waits_for_reads_of_a_socket_without_read_notifications) {
    SOCKET client, server;
    connect_pair(FD_READ, &client, &server);
    send_text(server, "220 ready\r\n");
    closesocket(server);
    ASSERT_TRUE(wait_for(client, FD_READ));                                        // the data are there
    // The new mask drops FD_READ, so nothing will announce the waiting bytes. FD_CLOSE must still
    // be held back until they are read, or the program could take the connection for finished and
    // lose them.
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_WRITE | FD_CLOSE), 0);  // as a control connection
    settle();
    EXPECT_EQ(count(client, FD_CLOSE), 0u);
    EXPECT_EQ(receive(client, 100), "220 ready\r\n");
    ASSERT_TRUE(wait_for(client, FD_CLOSE));
}

TEST_F(WinsockSelect, reset_connection_reports_close_with_reset_and_later_calls_fail) {
    SOCKET client, server;
    connect_pair(FD_READ | FD_CLOSE, &client, &server);
    ASSERT_EQ(WSAAsyncSelect(server, window, UM_SOCKET, FD_READ), 0);
    send_text(client, "unread");
    // Waits until the bytes have reached the server's side. Only then is it certain that the close
    // below happens with unread data.
    ASSERT_TRUE(wait_for(server, FD_READ));
    // Closing with unread data resets the connection.
    closesocket(server);
    ASSERT_TRUE(wait_for(client, FD_CLOSE));
    EXPECT_EQ(error_of(client, FD_CLOSE), WSAECONNRESET);
    char byte;
    // The error has to last: it is reported in the notification, again by this recv and again by
    // the send after it, rather than being used up by the first call that sees it.
    EXPECT_EQ(ws_recv(client, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    EXPECT_EQ(ws_send(client, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(WinsockSelect, send_that_would_block_is_followed_by_write_once_the_peer_reads) {
    SOCKET client, server;
    connect_pair(FD_WRITE, &client, &server);
    // Small buffers on both sides let the connection fill after little data.
    const int small = 4096;
    ws_setsockopt(client, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), 4);
    ws_setsockopt(server, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), 4);
    const std::vector<char> block(65536, 'x');
    // Sends until a call fails. The limit of 1000 rounds, about 65 million bytes, ends the loop
    // even if the connection never fills. WSAGetLastError must be read right after it, before
    // another call can change the error.
    for (int i = 0; i < 1000 && ws_send(client, block.data(), static_cast<int>(block.size()), 0) > 0; ++i) {
    }
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    settle();
    // A count of 0 also depends on connect_pair leaving no earlier FD_WRITE in the list.
    EXPECT_EQ(count(client, FD_WRITE), 0u) << "no room yet";

    // The selection makes the server non-blocking, so the inner recv loop below ends when the data
    // run out instead of waiting for more.
    ASSERT_EQ(WSAAsyncSelect(server, window, UM_SOCKET, FD_READ), 0);  // the peer reads as data come
    std::vector<char> sink(65536);
    // Draining the peer and pumping messages have to alternate: reading makes room for the client,
    // and only pumping brings in the FD_WRITE that reports it.
    ASSERT_TRUE(pump_until([&] {
        while (ws_recv(server, sink.data(), static_cast<int>(sink.size()), 0) > 0) {
        }
        return count(client, FD_WRITE) > 0;
    }));
    settle();
    // One blocked send earns one notification. Room that opens up later posts no more, since no
    // further send has failed.
    EXPECT_EQ(count(client, FD_WRITE), 1u);
}

TEST_F(WinsockSelect, send_waiting_for_room_hears_of_a_reset) {
    SOCKET client, server;
    connect_pair(FD_WRITE | FD_CLOSE, &client, &server);
    ASSERT_EQ(WSAAsyncSelect(server, window, UM_SOCKET, FD_READ), 0);
    const std::vector<char> block(65536, 'x');
    for (int i = 0; i < 1000 && ws_send(client, block.data(), static_cast<int>(block.size()), 0) > 0; ++i) {
    }
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(wait_for(server, FD_READ));
    closesocket(server);  // with unread data: a reset
    // A sender that was told to wait listens for FD_WRITE. It therefore comes with the reset as
    // its error, although there is no room to send; without it the sender would wait for nothing.
    ASSERT_TRUE(wait_for(client, FD_WRITE));
    EXPECT_EQ(error_of(client, FD_WRITE), WSAECONNRESET);
    EXPECT_EQ(ws_send(client, "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    // The FD_WRITE that carried the error does not replace FD_CLOSE, which still follows.
    ASSERT_TRUE(wait_for(client, FD_CLOSE));
}

TEST_F(WinsockSelect, accept_is_posted_and_accepted_socket_takes_the_selection) {
    WORD port;
    SOCKET listener = listening_socket(&port);
    // FD_WRITE is in the mask for the sake of the accepted socket, which takes over the listener's
    // window, message and mask.
    ASSERT_EQ(WSAAsyncSelect(listener, window, UM_SOCKET, FD_ACCEPT | FD_WRITE), 0);
    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    make_non_blocking(client);
    const sockaddr_in target = loopback(port);
    // The result is not checked, because a non-blocking connect normally reports that it is still
    // under way. The FD_ACCEPT below is the proof that it arrived.
    ws_connect(client, as_address(target), sizeof target);
    ASSERT_TRUE(wait_for(listener, FD_ACCEPT));
    settle();
    EXPECT_EQ(count(listener, FD_ACCEPT), 1u);
    SOCKET accepted = ws_accept(listener, nullptr, nullptr);
    ASSERT_NE(accepted, INVALID_SOCKET);
    ASSERT_TRUE(wait_for(accepted, FD_WRITE)) << "FD_WRITE after accept, on the listener's selection";
    // The only waiting connection has been taken. A blocking listener would hang here, so this
    // also shows that the selection changed its mode.
    EXPECT_EQ(ws_accept(listener, nullptr, nullptr), INVALID_SOCKET) << "the listener is non-blocking now";
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(WinsockSelect, new_selection_replaces_the_old_and_mask_0_stops_notifications) {
    SOCKET client, server;
    connect_pair(FD_READ, &client, &server);
    const UINT otherMessage = UM_SOCKET + 5;
    ASSERT_EQ(WSAAsyncSelect(client, window, otherMessage, FD_READ), 0);
    send_text(server, "a");
    // Waits for a notification under either message number, so one sent under the old number would
    // be caught by the next check rather than time out.
    ASSERT_TRUE(pump_until([&] { return !notifications().empty(); }));
    EXPECT_EQ(notifications()[0].message, otherMessage);
    EXPECT_EQ(receive(client, 1), "a");
    settle();

    // With mask 0 neither a window nor a message is needed.
    ASSERT_EQ(WSAAsyncSelect(client, nullptr, 0, 0), 0);
    notifications().clear();
    send_text(server, "b");
    // Ending the selection leaves the socket non-blocking. Setting FIONBIO to 0 makes it block
    // again, so the receive below can wait for its byte.
    DWORD off = 0;
    ASSERT_EQ(ioctlsocket(client, FIONBIO, &off), 0);
    EXPECT_EQ(receive(client, 1), "b");  // waits for the byte
    settle();
    EXPECT_TRUE(notifications().empty());
}

// The socket was writable before FD_WRITE was selected, so nothing changes afterwards that could
// trigger it. The selection itself has to look at the present state.
TEST_F(WinsockSelect, selecting_a_writable_connected_socket_posts_write) {
    SOCKET client, server;
    connect_pair(FD_READ, &client, &server);
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_READ | FD_WRITE), 0);
    ASSERT_TRUE(wait_for(client, FD_WRITE));
    settle();
    EXPECT_EQ(count(client, FD_WRITE), 1u);
}

TEST_F(WinsockSelect, unsent_bytes_count_what_the_peer_has_not_taken) {
    SOCKET client, server;
    connect_pair(FD_WRITE, &client, &server);
    const std::vector<char> block(65536, 'x');
    // Totals the bytes that ws_send took, which may be fewer than a whole block per call. The loop
    // stops at the first send that takes nothing.
    long accepted = 0;
    for (int i = 0; i < 1000; ++i) {
        const int sent = ws_send(client, block.data(), static_cast<int>(block.size()), 0);
        if (sent <= 0) {
            break;
        }
        accepted += sent;
    }
    // The odd starting value shows up in the checks if the call succeeds without storing a result.
    DWORD unsent = 0xDEADBEEF;
    ASSERT_EQ(ioctlsocket(client, SIO_UNSENT_BYTES, &unsent), 0);
    EXPECT_GT(unsent, 0u) << "the peer reads nothing: its buffer is full";
    // Strictly less, because part of the accepted data already sits in the peer's receive buffer
    // and no longer counts as unsent.
    EXPECT_LT(static_cast<long>(unsent), accepted);

    std::vector<char> sink(65536);
    long taken = 0;
    // Limits the reading to five seconds, so missing bytes show up as a failed comparison and not
    // as an endless loop.
    const uint64_t limit = monotonic_milliseconds() + 5000;
    while (taken < accepted && monotonic_milliseconds() < limit) {
        const int got = ws_recv(server, sink.data(), static_cast<int>(sink.size()), 0);
        // A failed receive returns a negative number, which must not be subtracted from the total.
        taken += got > 0 ? got : 0;
    }
    ASSERT_EQ(taken, accepted);
    ASSERT_EQ(ioctlsocket(client, SIO_UNSENT_BYTES, &unsent), 0);
    EXPECT_EQ(unsent, 0u) << "all taken";
}

}  // namespace
