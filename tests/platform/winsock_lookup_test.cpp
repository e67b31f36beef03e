// Host and service lookups: the asynchronous replies and their host entries laid out in the
// caller's buffer, cancelling, and the blocking forms. Names come from a test resolver table.
#include <cstring>
#include <filesystem>

#include "tests/platform/winsock_fixture.h"

namespace {

using namespace winsock_testing;

// Both constants are in host byte order. The tests pass network-order addresses through ws_ntohl
// before comparing them with these.
constexpr uint32_t FIRST_ADDRESS = INADDR_LOOPBACK;
constexpr uint32_t SECOND_ADDRESS = 0x0A000002;  // 10.0.0.2

// Each test starts with the table and buffer that SetUp prepares. Lookups are started with
// `window` and UM_LOOKUP, and the reply is then picked out of notifications() by its task handle.
class WinsockLookup : public WinsockTest {
  protected:
    void SetUp() override {
        WinsockTest::SetUp();
        winsock_set_test_resolver(
            {{"ftp.example.com", {FIRST_ADDRESS, SECOND_ADDRESS}}, {"empty.example", {}}});
        // The 0xCC pattern marks bytes that no lookup has written, which lets later checks prove
        // that a buffer was left alone.
        std::memset(buffer, 0xCC, sizeof buffer);
    }

    void TearDown() override {
        // Releases the hold even when a test ended early while lookups were held, so that the next
        // test does not start with them held.
        winsock_hold_lookups_for_test(false);
        WinsockTest::TearDown();
    }

    // Starts a lookup of `name` into `buffer` and waits for its reply.
    Notification look_up(const char* name, int length) {
        const HANDLE task = WSAAsyncGetHostByName(window, UM_LOOKUP, name, buffer, length);
        EXPECT_NE(task, 0u);
        // The handle comes back as the reply's wParam, and it has to fit in 16 bits.
        EXPECT_LE(task, 0xFFFFu);
        return reply_to(task);
    }

    // Returns a copy, because the entry found belongs to a list that tests clear and later
    // messages extend. The wait uses EXPECT, since ASSERT cannot leave a function that returns a
    // value. A missing reply therefore gives a made-up notification instead of a null dereference.
    Notification reply_to(HANDLE task) {
        EXPECT_TRUE(pump_until([&] { return find_reply(task) != nullptr; }));
        const Notification* reply = find_reply(task);
        return reply != nullptr ? *reply : Notification{0, 0, 0, 0xFFFF};
    }

    // Matches the message and the task handle, since replies to several lookups can be in the
    // list. The pointer refers into notifications() and holds only until that list changes.
    static const Notification* find_reply(HANDLE task) {
        for (const Notification& note : notifications()) {
            if (note.message == UM_LOOKUP && note.wParam == task) {
                return &note;
            }
        }
        return nullptr;
    }

    // Checks where an object starts, not where it ends. The range is half open: with a length of
    // 100, offset 99 is inside and offset 100 is not.
    bool inside_buffer(const void* pointer, int length) const {
        const char* p = static_cast<const char*>(pointer);
        return p >= buffer && p < buffer + length;
    }

    // Tests read the entry in place through a cast to hostent, so the buffer needs that type's
    // alignment. The refusal test relies on it too: `buffer + 1` is then certain to be misaligned.
    alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
};

// The table holds the name in lower case. The query still finds it, and h_name repeats the
// caller's spelling, not the table's.
TEST_F(WinsockLookup, name_from_the_table_is_laid_out_in_the_callers_buffer) {
    const Notification reply = look_up("FTP.Example.com", sizeof buffer);
    ASSERT_EQ(reply.high, 0);
    // On success the low word is the number of bytes used. It exceeds the bare structure because
    // the name, the pointer lists and the addresses follow it in the same buffer.
    ASSERT_GT(reply.low, sizeof(hostent));
    ASSERT_LE(reply.low, sizeof buffer);
    const hostent* entry = reinterpret_cast<const hostent*>(buffer);
    EXPECT_STREQ(entry->h_name, "FTP.Example.com");
    EXPECT_EQ(entry->h_addrtype, AF_INET);
    EXPECT_EQ(entry->h_length, 4);
    // Without aliases the list is still present and ends at once with a null pointer, so callers
    // can walk it unchecked.
    EXPECT_EQ(entry->h_aliases[0], nullptr);
    ASSERT_NE(entry->h_addr_list[0], nullptr);
    ASSERT_NE(entry->h_addr_list[1], nullptr);
    EXPECT_EQ(entry->h_addr_list[2], nullptr);
    DWORD first, second;
    // The list holds char pointers to four raw bytes in network order. Copying them out avoids
    // assuming that they are aligned for a DWORD.
    std::memcpy(&first, entry->h_addr_list[0], 4);
    std::memcpy(&second, entry->h_addr_list[1], 4);
    EXPECT_EQ(ws_ntohl(first), FIRST_ADDRESS);
    EXPECT_EQ(ws_ntohl(second), SECOND_ADDRESS);
    for (const void* pointer :
         {static_cast<const void*>(entry->h_name), static_cast<const void*>(entry->h_aliases),
          static_cast<const void*>(entry->h_addr_list), static_cast<const void*>(entry->h_addr_list[1])}) {
        // The limit is reply.low, not the buffer size: a caller that keeps only the reported bytes
        // must still have everything the pointers lead to.
        EXPECT_TRUE(inside_buffer(pointer, reply.low)) << "everything lies within the length reported";
    }
}

TEST_F(WinsockLookup, too_small_buffer_gets_no_buffers_with_the_exact_length_needed) {
    const WORD needed = look_up("ftp.example.com", sizeof buffer).low;
    // The first lookup succeeded and filled the buffer. Its reply is dropped and the pattern
    // restored, so what follows shows only the effect of the short lookup.
    notifications().clear();
    std::memset(buffer, 0xCC, sizeof buffer);

    // One byte short is the tightest failing case; together with the exact fit below it pins the
    // limit from both sides.
    const Notification tooSmall = look_up("ftp.example.com", needed - 1);
    EXPECT_EQ(tooSmall.high, WSAENOBUFS);
    // With WSAENOBUFS the low word changes meaning from bytes used to bytes needed, so a caller
    // can retry with that size.
    EXPECT_EQ(tooSmall.low, needed);
    for (char byte : buffer) {
        // The cast matters where char is signed: the stored byte then reads as -52 and would never
        // equal the int 0xCC, which is 204.
        ASSERT_EQ(byte, static_cast<char>(0xCC)) << "nothing is written when the entry does not fit";
    }
    const Notification exact = look_up("ftp.example.com", needed);
    EXPECT_EQ(exact.high, 0);
    EXPECT_EQ(exact.low, needed);
    EXPECT_STREQ(reinterpret_cast<const hostent*>(buffer)->h_name, "ftp.example.com");
}

// A name missing from the table gives WSAHOST_NOT_FOUND with length 0. A name that is listed with
// an empty address list gives WSANO_DATA. An empty name counts as not found and still gets its
// answer by message.
TEST_F(WinsockLookup, names_without_addresses_are_errors) {
    const Notification unknown = look_up("nowhere.example", sizeof buffer);
    EXPECT_EQ(unknown.high, WSAHOST_NOT_FOUND);
    EXPECT_EQ(unknown.low, 0);
    EXPECT_EQ(look_up("empty.example", sizeof buffer).high, WSANO_DATA);
    EXPECT_EQ(look_up("", sizeof buffer).high, WSAHOST_NOT_FOUND);
}

// The address is not in the table, yet the lookup succeeds with the text itself as the name and
// exactly one address.
TEST_F(WinsockLookup, dotted_address_resolves_to_itself) {
    const Notification reply = look_up("192.0.2.7", sizeof buffer);
    ASSERT_EQ(reply.high, 0);
    const hostent* entry = reinterpret_cast<const hostent*>(buffer);
    EXPECT_STREQ(entry->h_name, "192.0.2.7");
    DWORD address;
    std::memcpy(&address, entry->h_addr_list[0], 4);
    // Both sides are in network order, so no conversion is needed here.
    EXPECT_EQ(address, ws_inet_addr("192.0.2.7"));
    EXPECT_EQ(entry->h_addr_list[1], nullptr);
}

TEST_F(WinsockLookup, cancelled_lookup_never_replies) {
    // Holding lookups keeps the first one pending. Otherwise it could have replied before the
    // cancel reached it.
    winsock_hold_lookups_for_test(true);
    const HANDLE cancelled =
        WSAAsyncGetHostByName(window, UM_LOOKUP, "ftp.example.com", buffer, sizeof buffer);
    ASSERT_NE(cancelled, 0u);
    EXPECT_EQ(WSACancelAsyncRequest(cancelled), 0);
    alignas(hostent) char other[MAXGETHOSTSTRUCT];
    // The second lookup serves as a marker for the first. It writes to its own buffer, so any
    // change in `buffer` could come only from the cancelled one.
    const HANDLE next = WSAAsyncGetHostByName(window, UM_LOOKUP, "ftp.example.com", other, sizeof other);
    // With a reused handle, a late reply to the cancelled lookup would look like the reply to this
    // one.
    ASSERT_NE(next, cancelled);
    winsock_hold_lookups_for_test(false);
    reply_to(next);  // replies come in the order asked, so the cancelled one would be here already
    settle();
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].wParam, next);
    EXPECT_EQ(buffer[0], static_cast<char>(0xCC)) << "the cancelled lookup's buffer stays untouched";

    // A handle can be cancelled only while its lookup is pending: a second cancel fails, and so
    // does one after the reply.
    EXPECT_EQ(WSACancelAsyncRequest(cancelled), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(WSACancelAsyncRequest(next), SOCKET_ERROR) << "it has replied already";
}

TEST_F(WinsockLookup, cleanup_drops_pending_lookups) {
    winsock_hold_lookups_for_test(true);
    WSAAsyncGetHostByName(window, UM_LOOKUP, "ftp.example.com", buffer, sizeof buffer);
    // The lookup is still held at this point, so cleanup meets a pending request and has to
    // discard it.
    ASSERT_EQ(WSACleanup(), 0);
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    winsock_hold_lookups_for_test(false);
    alignas(hostent) char other[MAXGETHOSTSTRUCT];
    // As in the cancel test, a later lookup is the marker: once it has replied, a count of 1 shows
    // that the dropped lookup did not survive the restart.
    const HANDLE next = WSAAsyncGetHostByName(window, UM_LOOKUP, "ftp.example.com", other, sizeof other);
    reply_to(next);
    settle();
    EXPECT_EQ(notifications().size(), 1u);
}

// Covers a misaligned buffer, a null buffer and a null name. Each is refused at once with handle 0
// and the error in WSAGetLastError, so the caller has no reply to wait for.
TEST_F(WinsockLookup, lookup_refuses_buffers_it_cannot_use) {
    EXPECT_EQ(WSAAsyncGetHostByName(window, UM_LOOKUP, "ftp.example.com", buffer + 1, 100), 0u);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(WSAAsyncGetHostByName(window, UM_LOOKUP, "ftp.example.com", nullptr, 100), 0u);
    EXPECT_EQ(WSAAsyncGetHostByName(window, UM_LOOKUP, nullptr, buffer, 100), 0u);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(WinsockLookup, address_lookup_finds_the_name) {
    // The address goes in as four raw bytes in network order, hence the conversion before its
    // pointer is passed.
    const DWORD address = ws_htonl(SECOND_ADDRESS);
    const HANDLE task = WSAAsyncGetHostByAddr(window, UM_LOOKUP, reinterpret_cast<const char*>(&address), 4,
                                              AF_INET, buffer, sizeof buffer);
    ASSERT_EQ(reply_to(task).high, 0);
    EXPECT_STREQ(reinterpret_cast<const hostent*>(buffer)->h_name, "ftp.example.com");

    const hostent* blocking = ws_gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET);
    ASSERT_NE(blocking, nullptr);
    EXPECT_STREQ(blocking->h_name, "ftp.example.com");
    const DWORD unknown = ws_htonl(0x0A0000FF);
    EXPECT_EQ(ws_gethostbyaddr(reinterpret_cast<const char*>(&unknown), 4, AF_INET), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

// The blocking form has no reply message: failure is a null pointer, with the reason in
// WSAGetLastError.
TEST_F(WinsockLookup, blocking_name_lookup_uses_the_same_table) {
    const hostent* entry = ws_gethostbyname("ftp.example.com");
    ASSERT_NE(entry, nullptr);
    DWORD address;
    std::memcpy(&address, entry->h_addr_list[0], 4);
    EXPECT_EQ(ws_ntohl(address), FIRST_ADDRESS);
    EXPECT_EQ(ws_gethostbyname("nowhere.example"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST_F(WinsockLookup, service_lookup_gives_port_in_network_order) {
    if (!std::filesystem::exists("/etc/services")) {
        GTEST_SKIP() << "no service database on this system";
    }
    const servent* ftp = ws_getservbyname("ftp", "tcp");
    ASSERT_NE(ftp, nullptr);
    EXPECT_STREQ(ftp->s_name, "ftp");
    EXPECT_STREQ(ftp->s_proto, "tcp");
    // s_port is a signed short, so the expected value is cast to the same type. Port 21 is 0x0015,
    // and in network order it reads as 0x1500.
    EXPECT_EQ(ftp->s_port, static_cast<short>(ws_htons(21)));
    EXPECT_EQ(ws_getservbyname("no-such-service", "tcp"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANO_DATA);

    // The null protocol leaves the choice open, so the entry's own s_proto has to be filled in;
    // its place in the buffer is checked below.
    const HANDLE task = WSAAsyncGetServByName(window, UM_LOOKUP, "http", nullptr, buffer, sizeof buffer);
    ASSERT_EQ(reply_to(task).high, 0);
    const servent* http = reinterpret_cast<const servent*>(buffer);
    EXPECT_EQ(http->s_port, static_cast<short>(ws_htons(80)));
    EXPECT_TRUE(inside_buffer(http->s_proto, sizeof buffer));
}

}  // namespace
