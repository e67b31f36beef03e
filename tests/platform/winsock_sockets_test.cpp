// Winsock sockets on loopback: start and cleanup, handles, naming, accept, options, the address and
// byte-order helpers, the errno table and the module's entries.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/winsock/errors.h"
#include "tests/platform/winsock_fixture.h"

namespace {

using namespace winsock_testing;

using WinsockSockets = WinsockTest;

// SetUp has already started the library, so the start here is a second one and gets a cleanup of
// its own; the two refused starts at the end are not paired with one.
TEST_F(WinsockSockets, startup_answers_version_1_1_and_refuses_older_ones) {
    WSADATA data;
    // The fill makes a field that the call leaves unwritten show up: the versions would read
    // 0xCCCC.
    std::memset(&data, 0xCC, sizeof data);
    ASSERT_EQ(WSAStartup(0x0202, &data), 0);  // a later version is answered with 1.1
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(data.wHighVersion, 0x0101);
    EXPECT_GT(std::strlen(data.szDescription), 0u);
    EXPECT_LE(std::strlen(data.szDescription), static_cast<size_t>(WSADESCRIPTION_LEN));
    EXPECT_EQ(WSACleanup(), 0);
    // The major version sits in the low byte, so 0x0001 asks for 1.0, which is below 1.1.
    EXPECT_EQ(WSAStartup(0x0001, &data), WSAVERNOTSUPPORTED);
    EXPECT_EQ(WSAStartup(0x0101, nullptr), WSAEFAULT);
}

// The first cleanup undoes the start made in SetUp, which leaves the library stopped for the calls
// that follow.
TEST_F(WinsockSockets, calls_outside_startup_fail_as_not_initialised) {
    ASSERT_EQ(WSACleanup(), 0);
    EXPECT_EQ(ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    // 21 is 0x0015, and with its two bytes swapped it reads 0x1500.
    EXPECT_EQ(ws_htons(21), 0x1500);  // the helpers need no start
    WSADATA data;
    // TearDown expects its own WSACleanup to succeed, so the test must leave the library started.
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
}

TEST_F(WinsockSockets, cleanup_closes_every_socket_left_open) {
    WORD port;
    SOCKET listener = listening_socket(&port);
    SOCKET other = ws_socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(winsock_open_sockets(), 2);
    ASSERT_EQ(WSACleanup(), 0);
    EXPECT_EQ(winsock_open_sockets(), 0);
    WSADATA data;
    // Started again so that the two closes below are judged by their handles and not by a missing
    // start.
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    EXPECT_EQ(closesocket(listener), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(other), SOCKET_ERROR);
    SOCKET fresh = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Binding the same port shows that the listener's descriptor was really closed, not just
    // dropped from the count of open sockets.
    const sockaddr_in again = loopback(port);  // the port was released
    EXPECT_EQ(ws_bind(fresh, as_address(again), sizeof again), 0);
}

// POSIX hands out the lowest free descriptor, so with 0 closed a new socket can land on it. A
// handle equal to the descriptor would then be 0. Results are kept in variables and checked only
// after descriptor 0 is restored, because a failed ASSERT returns at once and would leave the
// process without its standard input.
TEST_F(WinsockSockets, handles_are_never_0_even_when_descriptor_0_is_free) {
    const int savedInput = ::dup(0);
    ASSERT_GE(savedInput, 0);
    ::close(0);
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const sockaddr_in any = loopback(0);
    const int bound = ws_bind(s, as_address(any), sizeof any);  // the socket behind the handle works
    const WORD port = port_of(s);
    const int closed = closesocket(s);
    // dup2 silently closes whatever holds its target, so running it before closesocket could pull
    // the descriptor from under a live socket.
    const int restored = ::dup2(savedInput, 0);  // only once the socket has let descriptor 0 go
    ::close(savedInput);
    ASSERT_EQ(restored, 0);
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_NE(s, 0u);
    EXPECT_EQ(bound, 0);
    EXPECT_NE(port, 0);
    EXPECT_EQ(closed, 0);
}

// The system may reuse the first socket's descriptor for the second, so the handle itself has to
// differ. Otherwise a caller holding the stale handle would close or read a stranger's socket.
TEST_F(WinsockSockets, closed_handles_stay_unknown) {
    SOCKET first = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(closesocket(first), 0);
    SOCKET second = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(second, first) << "a closed handle is not handed out again";
    EXPECT_EQ(closesocket(first), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char byte;
    EXPECT_EQ(ws_recv(first, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(INVALID_SOCKET), SOCKET_ERROR);
    // This succeeds only if the stale close above did not reach the second socket.
    EXPECT_EQ(closesocket(second), 0);
    EXPECT_EQ(winsock_open_sockets(), 0);
}

TEST_F(WinsockSockets, only_ipv4_streams_are_made) {
    struct Case {
        int family, type, protocol, error;
    };
    // Each row spoils one argument and keeps the others acceptable, so the error tells which
    // argument was refused.
    const Case cases[] = {
        {23, SOCK_STREAM, 0, WSAEAFNOSUPPORT},
        {AF_INET, 2, 0, WSAESOCKTNOSUPPORT},
        {AF_INET, SOCK_STREAM, 17, WSAEPROTONOSUPPORT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ws_socket(c.family, c.type, c.protocol), INVALID_SOCKET);
        EXPECT_EQ(WSAGetLastError(), c.error);
    }
    // A refused call must not leave a half-made socket in the count.
    EXPECT_EQ(winsock_open_sockets(), 0);
}

TEST_F(WinsockSockets, listen_socket_on_port_0_tells_its_port) {
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    make_non_blocking(s);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = INADDR_ANY;
    ASSERT_EQ(ws_bind(s, as_address(any), sizeof any), 0);
    ASSERT_EQ(ws_listen(s, 1), 0);
    sockaddr_in local;
    // INADDR_ANY is 0, so a zeroed structure would pass the address check even if nothing had been
    // written; the fill rules that out.
    std::memset(&local, 0xCC, sizeof local);
    // The length goes in as the room available and comes back as the bytes used, 16 for a
    // sockaddr_in.
    int length = 16;
    ASSERT_EQ(ws_getsockname(s, reinterpret_cast<sockaddr*>(&local), &length), 0);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(local.sin_family, AF_INET);
    EXPECT_NE(local.sin_port, 0);
    EXPECT_EQ(local.sin_addr.s_addr, INADDR_ANY);
    // 8 bytes cannot hold the 16-byte address, and the call fails instead of returning a part of
    // it.
    int shortLength = 8;
    EXPECT_EQ(ws_getsockname(s, reinterpret_cast<sockaddr*>(&local), &shortLength), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    closesocket(s);
}

TEST_F(WinsockSockets, bad_addresses_are_refused) {
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = loopback(0);
    // One byte short of a full sockaddr_in.
    EXPECT_EQ(ws_bind(s, as_address(address), 15), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(ws_bind(s, nullptr, 16), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    address.sin_family = 23;
    EXPECT_EQ(ws_connect(s, as_address(address), sizeof address), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    closesocket(s);
}

TEST_F(WinsockSockets, accept_without_waiting_connection_would_block_then_takes_it) {
    WORD port;
    SOCKET listener = listening_socket(&port);
    // On a blocking listener the first accept would wait forever, since nobody has connected yet.
    make_non_blocking(listener);
    sockaddr_in peer{};
    int length = sizeof peer;
    closesocket(INVALID_SOCKET);  // a different error first, so the next one is seen to be set
    EXPECT_EQ(ws_accept(listener, reinterpret_cast<sockaddr*>(&peer), &length), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    SOCKET client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(client, window, UM_SOCKET, FD_CONNECT), 0);
    const sockaddr_in target = loopback(port);
    // The result is not checked here: selecting notifications made the client non-blocking, so the
    // outcome arrives later as FD_CONNECT.
    ws_connect(client, as_address(target), sizeof target);
    ASSERT_TRUE(wait_for(client, FD_CONNECT));
    SOCKET accepted = INVALID_SOCKET;
    // The client can see its connection complete before the listener has it ready, so accept is
    // retried while it would block. Any other error ends the loop at once, and the ASSERT after it
    // reports the failure without waiting for a time-out.
    ASSERT_TRUE(pump_until([&] {
        accepted = ws_accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
        return accepted != INVALID_SOCKET || WSAGetLastError() != WSAEWOULDBLOCK;
    }));
    ASSERT_NE(accepted, INVALID_SOCKET);
    EXPECT_NE(accepted, 0u);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(ws_ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
    // The peer's port equals the client's local port, which proves that the accepted socket is the
    // other end of this very client.
    EXPECT_EQ(ws_ntohs(peer.sin_port), port_of(client));
    EXPECT_EQ(ws_accept(client, nullptr, nullptr), INVALID_SOCKET);  // not a listening socket
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(WinsockSockets, receive_buffer_size_fits_a_16_bit_value) {
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // 65536 is sure to exceed a signed 16-bit value, while 4000 fits unless the system grants far
    // more than asked. Plain truncation of 65536 would give 0, where a cap gives 32767.
    for (int32_t requested : {4000, 65536}) {
        ASSERT_EQ(ws_setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&requested), 4), 0);
        int32_t wide = 0;
        int wideLength = 4;
        ASSERT_EQ(ws_getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&wide), &wideLength), 0);
        // A four-byte write into the two-byte buffer would overwrite the marker 0x5A5A.
        int16_t narrow[2] = {0, 0x5A5A};  // the second half must stay as it was
        int narrowLength = 2;
        ASSERT_EQ(ws_getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(narrow), &narrowLength), 0);
        EXPECT_EQ(narrowLength, 2);
        EXPECT_EQ(narrow[1], 0x5A5A);
        // The system may round the size up, so the test asks for at least the requested amount,
        // not for equality.
        EXPECT_GE(wide, requested);
        EXPECT_EQ(narrow[0], wide > 32767 ? 32767 : wide) << "requested " << requested;
    }
    int16_t value = 0;
    // Lengths of 2 and 4 are accepted above; 3 matches neither width.
    int oddLength = 3;
    EXPECT_EQ(ws_getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&value), &oddLength),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // A valid length this time, so the failure comes from the option and not from the buffer.
    int length = 2;
    EXPECT_EQ(ws_getsockopt(s, IPPROTO_TCP, 1, reinterpret_cast<char*>(&value), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    closesocket(s);
}

// Selecting notifications makes a socket non-blocking, and it must stay so until the selection is
// cancelled.
TEST_F(WinsockSockets, blocking_mode_cannot_return_while_notifications_are_selected) {
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAAsyncSelect(s, window, UM_SOCKET, FD_READ), 0);
    DWORD off = 0;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &off), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // An empty event mask cancels the selection, and here a null window is accepted; with events
    // selected, as further down, it is refused.
    ASSERT_EQ(WSAAsyncSelect(s, nullptr, 0, 0), 0);
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &off), 0);
    EXPECT_EQ(ioctlsocket(s, 0x4004667F, &off), SOCKET_ERROR);  // FIONREAD is not offered
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(WSAAsyncSelect(s, nullptr, UM_SOCKET, FD_READ), SOCKET_ERROR) << "no window to post to";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(s);
}

TEST(WinsockHelpers, inet_addr_takes_dotted_addresses_only) {
    struct Case {
        const char* text;
        DWORD hostOrder;
    };
    const Case cases[] = {
        {"127.0.0.1", 0x7F000001},
        {"10.1.2.3", 0x0A010203},
        {"ftp.example.com", INADDR_NONE},
        {"", INADDR_NONE},
        {"1.2.3.256", INADDR_NONE},
        {"192.168.1.", INADDR_NONE},
        {"0.0.0.0", 0},
        {"255.255.255.255", INADDR_NONE},
    };
    for (const Case& c : cases) {
        const DWORD address = ws_inet_addr(c.text);
        // The result is in network order, so it is turned to host order before the comparison; the
        // failure value is compared as it is.
        EXPECT_EQ(address == INADDR_NONE ? INADDR_NONE : ws_ntohl(address), c.hostOrder) << c.text;
    }
    EXPECT_EQ(ws_inet_addr(nullptr), INADDR_NONE);
}

// The bytes are read from memory, so the check holds whatever the machine's own order: 1025 is
// 0x0401, stored as 4 then 1.
TEST(WinsockHelpers, byte_order_puts_the_high_byte_first) {
    const WORD port = ws_htons(1025);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&port);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1], 1);
    const DWORD address = ws_htonl(0x7F000001);
    const auto* addressBytes = reinterpret_cast<const unsigned char*>(&address);
    EXPECT_EQ(addressBytes[0], 127);
    EXPECT_EQ(addressBytes[3], 1);
    EXPECT_EQ(ws_ntohs(port), 1025);
    EXPECT_EQ(ws_ntohl(address), 0x7F000001u);
}

TEST(WinsockHelpers, errno_values_map_to_the_codes_callers_tell_apart) {
    struct Case {
        int errnoValue;
        int wsaError;
    };
    // Several errno values share one code. EAGAIN and EINPROGRESS both become WSAEWOULDBLOCK, so
    // an empty receive and a connect still under way look alike to callers, and EPIPE counts as a
    // reset just as ECONNRESET does.
    const Case cases[] = {
        {EAGAIN, WSAEWOULDBLOCK},
        {EINPROGRESS, WSAEWOULDBLOCK},
        {ENOTSOCK, WSAENOTSOCK},
        {EBADF, WSAENOTSOCK},
        {ENETDOWN, WSAENETDOWN},
        {ENETRESET, WSAENETRESET},
        {ECONNABORTED, WSAECONNABORTED},
        {ECONNRESET, WSAECONNRESET},
        {EPIPE, WSAECONNRESET},
        {ENOBUFS, WSAENOBUFS},
        {ENOTCONN, WSAENOTCONN},
        {ESHUTDOWN, WSAESHUTDOWN},
        {ETIMEDOUT, WSAETIMEDOUT},
        {ECONNREFUSED, WSAECONNREFUSED},
        {EHOSTUNREACH, WSAEHOSTUNREACH},
        {EADDRINUSE, WSAEADDRINUSE},
        {EINVAL, WSAEINVAL},
        {EALREADY, WSAEALREADY},
        {ENOENT, WSAENETDOWN},  // no counterpart: treated as a lost connection
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wsa_error_from_errno(c.errnoValue), c.wsaError) << "errno " << c.errnoValue;
    }
}

TEST(WinsockModule, exports_the_25_winsock_entries_and_the_extensions_by_name) {
    const char* names[] = {
        "recv",
        "WSAStartup",
        "send",
        "socket",
        "ioctlsocket",
        "getsockopt",
        "setsockopt",
        "WSACleanup",
        "gethostbyname",
        "gethostbyaddr",
        "getservbyname",
        "htons",
        "connect",
        "closesocket",
        "WSACancelASyncRequest",
        "inet_addr",
        "WSAAsyncGetHostByName",
        "WSAAsyncGetHostByAddr",
        "WSAAsyncGetServByName",
        "WSAAsyncSelect",
        "WSAGetLastError",
        "bind",
        "listen",
        "getsockname",
        "accept",
        "shutdown",
        "WSATextToAddress",
        "WSAAddressToText",
        "WSAAsyncGetHostAddresses",
        "WSAConnectAddresses",
        "WSABindAddress",
        "WSAGetLocalAddress",
        "WSAGetPeerAddress",
        "WSAStartTls",
        "WSAGetTlsFailure",
        "WSAStartTlsResuming",
        "WSAGetTlsPeer",
        "WSATrustTlsPeer",
    };
    // The loop below finds names missing from the module; this size check finds entries added to
    // the module but not to the list.
    EXPECT_EQ(winsock_module_entries().size(), std::size(names));
    HINSTANCE library = LoadLibrary("winsock.dll");
    // LoadLibrary reports failure by a value below 32, so a test for null would not be enough.
    ASSERT_GE(index_from_handle(library), 32u);
    for (const char* name : names) {
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    }
    // The two spellings differ only in the case of one letter and must lead to the same function.
    EXPECT_EQ(GetProcAddress(library, "WSACancelASyncRequest"),
              GetProcAddress(library, "WSACancelAsyncRequest"));
    // Calling through the pointer shows that the address belongs to the right function, which a
    // non-null check cannot.
    auto htons = reinterpret_cast<HTONSPROC>(GetProcAddress(library, "htons"));
    EXPECT_EQ(htons(0x1234), ws_htons(0x1234));
    auto cancel =
        reinterpret_cast<WSACANCELASYNCREQUESTPROC>(GetProcAddress(library, "WSACancelASyncRequest"));
    EXPECT_EQ(cancel, &WSACancelAsyncRequest);
    FreeLibrary(library);
}

}  // namespace

namespace {

using winsock_testing::WinsockTest;

// The stall time-out of a transfer reads this: each step that moves something sets it, and a call
// that moves nothing leaves it alone.
TEST_F(WinsockTest, the_activity_tick_follows_connects_sends_and_receives_only) {
    // The clock function captures `now` by reference, so assigning to it moves the platform's
    // time.
    DWORD now = 1000;
    set_test_clock([&] { return now; }, nullptr);
    SOCKET client = 0, server = 0;
    connect_pair(FD_READ, &client, &server);
    EXPECT_EQ(socket_activity_tick(), 1000u);
    now = 2000;
    char byte = 0;
    // The client is non-blocking because connect_pair selected FD_READ for it, so this returns at
    // once instead of waiting.
    EXPECT_EQ(ws_recv(client, &byte, 1, 0), SOCKET_ERROR);  // nothing there yet
    EXPECT_EQ(socket_activity_tick(), 1000u);
    ASSERT_EQ(ws_send(server, "x", 1, 0), 1);
    // The tick is not kept per socket: a send on the server end shows in the same value that the
    // client's connect set.
    EXPECT_EQ(socket_activity_tick(), 2000u);
    now = 3000;
    // The byte may take a moment to arrive, so the receive is retried; the clock stands at 3000
    // throughout, so the tick has one possible new value.
    ASSERT_TRUE(pump_until([&] { return ws_recv(client, &byte, 1, 0) == 1; }));
    EXPECT_EQ(socket_activity_tick(), 3000u);
    now = 4000;
    // An empty send succeeds but moves nothing, so success alone must not set the tick: it stays
    // at 3000 though the clock reads 4000.
    EXPECT_EQ(ws_send(server, "", 0, 0), 0);
    EXPECT_EQ(socket_activity_tick(), 3000u);
    // The clock function refers to the local `now`, so it is removed before that variable goes out
    // of scope.
    clear_test_clock();
}

}  // namespace
