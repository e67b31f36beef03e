// The socket layer's addresses of either family: text forms, lookups that answer IPv6 and IPv4, and
// the connect that tries a list of addresses in order, on 127.0.0.1 and ::1.
#include <cstring>
#include <string>

#include "platform/winsock/extensions.h"
#include "tests/platform/winsock_fixture.h"

namespace {

using namespace winsock_testing;

// Exercises the winsock calls that carry IPv4 and IPv6 addresses alike in a NETADDRESS. address_of
// and text_of convert between texts and that struct, listening_on and closed_port supply loopback
// ports that accept or refuse, and look_up runs one asynchronous lookup. The connect tests build
// address lists from these and judge the outcome by the notifications that the base fixture
// records. Ports inside a NETADDRESS are in network byte order, hence the ws_htons and ws_ntohs
// around them.
NETADDRESS address_of(const char* text, WORD port) {
    NETADDRESS address{};
    EXPECT_EQ(WSATextToAddress(text, &address), 0) << text;
    address.port = ws_htons(port);
    return address;
}

// A conversion that fails gives an empty text, which no expected address equals.
std::string text_of(const NETADDRESS& address) {
    char text[MAXADDRESSTEXT];
    return WSAAddressToText(&address, text, sizeof text) > 0 ? text : "";
}

class WinsockIpv6 : public WinsockTest {
  protected:
    // A listening socket on the address (of either family) and a port that the system chose.
    static SOCKET listening_on(const char* text, WORD* port) {
        // The socket is created as AF_INET even for "::1"; the address it is bound to settles the
        // family.
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const NETADDRESS local = address_of(text, 0);
        EXPECT_EQ(WSABindAddress(s, &local), 0);
        EXPECT_EQ(ws_listen(s, 4), 0);
        NETADDRESS bound{};
        // Port 0 in the bind lets the system choose, so the real port has to be read back.
        EXPECT_EQ(WSAGetLocalAddress(s, &bound), 0);
        *port = ws_ntohs(bound.port);
        return s;
    }

    // A port on loopback that nobody listens on.
    static WORD closed_port(const char* text) {
        // Binding and closing a listener yields a port that was free a moment ago, so connecting
        // to it is refused.
        WORD port;
        closesocket(listening_on(text, &port));
        return port;
    }

    // Starts a lookup and returns the first notification recorded, with the number of addresses in
    // low and the error in high. A test that has already received one must clear notifications()
    // first, or it gets the old reply back. If nothing arrives, the error 0xFFFF keeps the result
    // from passing as a success.
    Notification look_up(const char* name, NETADDRESS* list, int count) {
        const HANDLE task = WSAAsyncGetHostAddresses(window, UM_LOOKUP, name, list, count);
        EXPECT_NE(task, 0u);
        EXPECT_TRUE(pump_until([&] { return !notifications().empty(); }));
        return notifications().empty() ? Notification{0, 0, 0, 0xFFFF} : notifications().front();
    }
};

TEST(WinsockAddressText, numeric_texts_of_both_families_convert_both_ways) {
    const struct {
        const char* text;
        WORD family;
        const char* shown;  // null: not an address
    } cases[] = {
        {"127.0.0.1", AF_INET, "127.0.0.1"},
        {"::1", AF_INET6, "::1"},
        {"2001:0db8:0:0:0:0:0:01", AF_INET6, "2001:db8::1"},
        {"::ffff:10.0.0.1", AF_INET6, "::ffff:10.0.0.1"},
        {"[::1]", 0, nullptr},  // brackets belong to URLs, not to addresses
        {"127.1", 0, nullptr},  // no short BSD forms here
        {"example.org", 0, nullptr},
        {"", 0, nullptr},
        {"::1%lo", 0, nullptr},
    };
    for (const auto& c : cases) {
        NETADDRESS address;
        // The filler exposes fields that the conversion leaves unset: an unwritten port would read
        // 0xCCCC instead of 0.
        std::memset(&address, 0xCC, sizeof address);
        const int done = WSATextToAddress(c.text, &address);
        if (c.shown == nullptr) {
            EXPECT_EQ(done, SOCKET_ERROR) << c.text;
            EXPECT_EQ(WSAGetLastError(), WSAEINVAL) << c.text;
            continue;
        }
        ASSERT_EQ(done, 0) << c.text;
        EXPECT_EQ(address.family, c.family) << c.text;
        EXPECT_EQ(address.port, 0) << c.text;
        // The text coming back is the short form: "2001:0db8:0:0:0:0:0:01" loses its leading
        // zeros, and its run of zero groups becomes "::".
        EXPECT_EQ(text_of(address), c.shown) << c.text;
    }
    NETADDRESS loopback = address_of("::1", 0);
    // "::1" needs four bytes with its terminating zero, so three are one too few.
    char small[3];
    EXPECT_EQ(WSAAddressToText(&loopback, small, sizeof small), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // Only the family is changed, and the buffer is now large enough, so the error can come from
    // nothing else.
    loopback.family = 99;
    char text[MAXADDRESSTEXT];
    EXPECT_EQ(WSAAddressToText(&loopback, text, sizeof text), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
}

TEST_F(WinsockIpv6, lookup_answers_both_families_in_order_while_the_ipv4_lookup_keeps_to_ipv4) {
    // The resolver gives three addresses with "::1" twice. The reply counts two, in the order of
    // first appearance, and the query in other letter case still finds the name.
    winsock_set_test_resolver_addresses({{"dual.example", {"::1", "127.0.0.1", "::1"}}});
    NETADDRESS list[4];
    std::memset(list, 0xCC, sizeof list);
    const Notification reply = look_up("DUAL.example", list, 4);
    EXPECT_EQ(reply.high, 0);
    ASSERT_EQ(reply.low, 2) << "each address once";
    EXPECT_EQ(list[0].family, AF_INET6);
    EXPECT_EQ(text_of(list[0]), "::1");
    EXPECT_EQ(list[1].family, AF_INET);
    EXPECT_EQ(text_of(list[1]), "127.0.0.1");
    EXPECT_EQ(list[1].port, 0);

    notifications().clear();
    // The reply buffer starts with a hostent that is read in place through a cast, so the char
    // array needs that type's alignment.
    alignas(hostent) char entry[MAXGETHOSTSTRUCT];
    WSAAsyncGetHostByName(window, UM_LOOKUP, "dual.example", entry, sizeof entry);
    ASSERT_TRUE(pump_until([&] { return !notifications().empty(); }));
    ASSERT_EQ(notifications().front().high, 0);
    const hostent* host = reinterpret_cast<const hostent*>(entry);
    EXPECT_EQ(host->h_addrtype, AF_INET);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    EXPECT_EQ(host->h_addr_list[1], nullptr);
}

TEST_F(WinsockIpv6, lookup_fills_no_more_than_the_list_holds_and_reports_unknown_names) {
    winsock_set_test_resolver_addresses({{"dual.example", {"::1", "127.0.0.1"}}});
    NETADDRESS list[2];
    std::memset(list, 0xCC, sizeof list);
    // The array has two elements but the call is told of one, so list[1] must keep its filler
    // although the name has two addresses.
    const Notification reply = look_up("dual.example", list, 1);
    EXPECT_EQ(reply.low, 1);
    EXPECT_EQ(list[1].family, 0xCCCC) << "nothing written past the list";
    notifications().clear();
    EXPECT_EQ(look_up("nowhere.example", list, 2).high, WSAHOST_NOT_FOUND);
    // A list of zero entries is refused at once: no task handle and an error from WSAGetLastError.
    // look_up can't be used here, as it expects a task and waits for a reply.
    EXPECT_EQ(WSAAsyncGetHostAddresses(window, UM_LOOKUP, "dual.example", list, 0), 0u);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

// No test resolver is set, so the answer has to come from the text itself.
TEST_F(WinsockIpv6, numeric_ipv6_text_resolves_to_itself_without_a_resolver) {
    NETADDRESS list[2];
    const Notification reply = look_up("::1", list, 2);
    EXPECT_EQ(reply.high, 0);
    ASSERT_EQ(reply.low, 1);
    EXPECT_EQ(text_of(list[0]), "::1");
}

TEST_F(WinsockIpv6, connect_tries_the_addresses_in_order_until_one_accepts) {
    WORD port;
    SOCKET listener = listening_on("::1", &port);
    // The first address refuses and the second has the listener, so a connection proves that the
    // list was followed past a failure.
    const NETADDRESS list[] = {address_of("127.0.0.1", closed_port("127.0.0.1")), address_of("::1", port)};
    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // WSAAsyncSelect makes the socket non-blocking, which is why the connect returns
    // WSAEWOULDBLOCK and its outcome arrives as a notification.
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_CONNECT | FD_WRITE | FD_READ), 0);
    ASSERT_EQ(WSAConnectAddresses(client, list, 2), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(wait_for(client, FD_WRITE));
    EXPECT_EQ(count(client, FD_CONNECT), 1u);
    EXPECT_EQ(error_of(client, FD_CONNECT), 0);

    NETADDRESS peer{};
    ASSERT_EQ(WSAGetPeerAddress(client, &peer), 0);
    EXPECT_EQ(peer.family, AF_INET6);
    EXPECT_EQ(ws_ntohs(peer.port), port);
    // A sockaddr_in has no room for an IPv6 address, so the classic call must fail on this socket;
    // WSAGetPeerAddress above is the one that can express it.
    sockaddr_in narrow{};
    int length = sizeof narrow;
    EXPECT_EQ(ws_getsockname(client, reinterpret_cast<sockaddr*>(&narrow), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);

    sockaddr_in from{};
    // The length is both input and output, so it is set again before each use. Accepting still
    // works with the narrow struct, of which only the family is checked.
    length = sizeof from;
    SOCKET server = ws_accept(listener, reinterpret_cast<sockaddr*>(&from), &length);
    ASSERT_NE(server, INVALID_SOCKET);
    EXPECT_EQ(from.sin_family, AF_INET6);
    ASSERT_EQ(ws_send(server, "over ::1", 8, 0), 8);
    ASSERT_TRUE(wait_for(client, FD_READ));
    // The zeroed 16 bytes leave the 8 received ones terminated for the string comparison.
    char received[16] = {};
    EXPECT_EQ(ws_recv(client, received, sizeof received, 0), 8);
    EXPECT_STREQ(received, "over ::1");
}

TEST_F(WinsockIpv6, connect_reports_the_last_failure_once_when_no_address_accepts) {
    const NETADDRESS list[] = {address_of("::1", closed_port("::1")),
                               address_of("127.0.0.1", closed_port("127.0.0.1"))};
    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_CONNECT | FD_WRITE), 0);
    ASSERT_EQ(WSAConnectAddresses(client, list, 2), SOCKET_ERROR);
    ASSERT_TRUE(wait_for(client, FD_CONNECT));
    // Dispatches whatever is still due, so that a second FD_CONNECT or a stray FD_WRITE would be
    // counted below.
    settle();
    EXPECT_EQ(count(client, FD_CONNECT), 1u);
    EXPECT_EQ(error_of(client, FD_CONNECT), WSAECONNREFUSED);
    EXPECT_EQ(count(client, FD_WRITE), 0u);
}

TEST_F(WinsockIpv6, blocking_connect_goes_through_the_list_before_returning) {
    WORD port;
    SOCKET listener = listening_on("127.0.0.1", &port);
    const NETADDRESS list[] = {address_of("::1", closed_port("::1")), address_of("127.0.0.1", port)};
    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAConnectAddresses(client, list, 2), 0);
    SOCKET server = ws_accept(listener, nullptr, nullptr);
    ASSERT_NE(server, INVALID_SOCKET);
    EXPECT_EQ(ws_send(client, "v4", 2, 0), 2);
    char received[4] = {};
    EXPECT_EQ(ws_recv(server, received, sizeof received, 0), 2);
    NETADDRESS peer{};
    ASSERT_EQ(WSAGetPeerAddress(client, &peer), 0);
    EXPECT_EQ(peer.family, AF_INET);
}

TEST_F(WinsockIpv6, connect_refuses_bad_lists_and_connected_sockets) {
    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_EQ(WSAConnectAddresses(client, nullptr, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // A valid address with nothing but its family altered, so the family check is what refuses it.
    NETADDRESS odd = address_of("::1", 1);
    odd.family = 99;
    EXPECT_EQ(WSAConnectAddresses(client, &odd, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    WORD port;
    SOCKET listener = listening_on("::1", &port);
    const NETADDRESS target = address_of("::1", port);
    // The same socket is used after two refused calls, which shows that they leave it able to
    // connect.
    ASSERT_EQ(WSAConnectAddresses(client, &target, 1), 0);
    EXPECT_EQ(WSAConnectAddresses(client, &target, 1), SOCKET_ERROR);
    // Any error code will do for a second connect; the test does not fix which one.
    EXPECT_NE(WSAGetLastError(), 0);
    closesocket(listener);
}

}  // namespace
