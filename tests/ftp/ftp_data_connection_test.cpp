// The data connection on loopback: passive connects go to the control connection's peer, active
// ones are accepted from it only.
#include <gtest/gtest.h>

#include "ftp/ftp_data_connection.h"
#include "tests/ftp/ftp_control_fixture.h"
#include "tests/support/test_transfer.h"

namespace {

// Opens data connections with the test playing the server. Replies are queued first; the call
// under test then sends its command and waits, and the fixture's timer turns answer it during that
// wait. In the passive tests the test owns the listening socket and sees whether a connection
// arrives there; in the active tests it reads the port out of the PORT command and connects to it.
// Results are judged by dataSocket, listenSocket, the outcome and bytes sent across.
constexpr DWORD OTHER_LOOPBACK_HOST = 0x7F000002;  // 127.0.0.2

class FtpDataConnectionTest : public FtpControlTest {
  protected:
    // A listening socket of the test on 127.0.0.1; its port.
    uint16_t listen_on_loopback() {
        listener = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
        EXPECT_EQ(ws_bind(listener, as_address(address), sizeof address), 0);
        // The system completes a connection into this queue before anyone accepts it, so the
        // program can connect while the test, which accepts only later, is still inside the call.
        EXPECT_EQ(ws_listen(listener, 1), 0);
        int length = sizeof address;
        // The port was left 0 at the bind, which makes the system choose a free one; only this
        // call tells which.
        ws_getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        return ws_ntohs(address.sin_port);
    }

    // A connection of the test from `host` to `port` on 127.0.0.1.
    static SOCKET connect_from(DWORD host, uint16_t port) {
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = ws_htonl(host);
        // Binding before the connect fixes the source address the listener will see. The port
        // stays 0, so any free one is used.
        EXPECT_EQ(ws_bind(s, as_address(local), sizeof local), 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = ws_htons(port);
        server.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
        EXPECT_EQ(ws_connect(s, as_address(server), sizeof server), 0);
        return s;
    }

    // The port a "PORT a1,a2,a3,a4,p1,p2" command announces, and its address as text.
    static uint16_t announced_port(const std::string& command, std::string& address) {
        unsigned a[4], p[2];
        if (std::sscanf(command.c_str(), "PORT %u,%u,%u,%u,%u,%u", &a[0], &a[1], &a[2], &a[3], &p[0],
                        &p[1]) != 6) {
            // Fewer than six numbers means no PORT command; address is left as it was, and the
            // caller's check for port 0 catches it.
            return 0;
        }
        address = std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
                  std::to_string(a[3]);
        // The high byte comes first: 4,210 gives 4 * 256 + 210 = 1234.
        return static_cast<uint16_t>(p[0] * 256 + p[1]);
    }

    size_t posted_connect_failures() {
        // The condition is never true, so messages are pumped for the whole time, and a failure
        // that was posted rather than returned has its chance to be seen.
        pump_until([] { return false; }, 50);
        size_t n = 0;
        for (const SeenMessage& seen : seen_messages()) {
            n += seen.message == UM_TRANSFER_DONE && seen.wParam == TR_CONNECT_FAILED ? 1 : 0;
        }
        return n;
    }

    SOCKET listener = 0;
};

TEST_F(FtpDataConnectionTest, passive_connects_to_the_control_peer_whatever_host_the_reply_names) {
    const uint16_t port = listen_on_loopback();
    server.reply({"227 Entering Passive Mode (10,9,8,7," + std::to_string(port / 256) + "," +
                  std::to_string(port % 256) + ").\r\n"});
    ASSERT_TRUE(OpenPassiveDataConnection(TestTransfer()).ok());
    EXPECT_EQ(server.commands(), std::vector<std::string>{"PASV"});
    ASSERT_NE(TestTransfer().dataSocket, 0u);
    SOCKET arrived = ws_accept(listener, nullptr, nullptr);
    ASSERT_NE(arrived, INVALID_SOCKET);
    peer_send(arrived, "data");
    std::string got;
    pump_until(
        [&] {
            char bytes[16];
            const int n = socketApi.recv(TestTransfer().dataSocket, bytes, sizeof bytes, 0);
            // A result of 0 or less adds nothing and the loop asks again; the four bytes may also
            // come in several parts.
            got.append(bytes, n > 0 ? static_cast<size_t>(n) : 0);
            return got.size() >= 4;
        },
        5000);
    EXPECT_EQ(got, "data");
}

TEST_F(FtpDataConnectionTest, a_refused_or_unreadable_pasv_leaves_the_active_procedure) {
    // A refusal, a 227 without numbers, and a 227 whose two port bytes are 0 are treated alike.
    for (const char* reply : {"502 Command not implemented.\r\n", "227 Entering Passive Mode.\r\n",
                              "227 Entering Passive Mode (127,0,0,1,0,0).\r\n"}) {
        server.reply({reply});
        // True with no socket open means that the caller may go on with PORT. A connect that was
        // tried and failed gives false instead, as the next test shows.
        EXPECT_TRUE(OpenPassiveDataConnection(TestTransfer()).value) << reply;
        EXPECT_EQ(TestTransfer().dataSocket, 0u) << reply;
    }
}

TEST_F(FtpDataConnectionTest, a_passive_connection_that_fails_ends_the_entry_as_connect_failed) {
    const uint16_t port = listen_on_loopback();
    closesocket(listener);  // nobody listens there now
    server.reply({"227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + "," +
                  std::to_string(port % 256) + ").\r\n"});
    const Stepped<bool> opened = OpenPassiveDataConnection(TestTransfer());
    EXPECT_FALSE(opened.value);
    EXPECT_EQ(TestTransfer().dataSocket, 0u);
    // The step that waited reports the entry; the notification only says why.
    EXPECT_EQ(posted_connect_failures(), 0u);
    EXPECT_EQ(opened.result.outcome.kind, Outcome::connectFailed);
    EXPECT_EQ(opened.result.outcome.status, STATUS_CONNECT_FAILED);
    // A search back from position 0 can match only there, so this tests that the reason starts
    // with the prefix.
    EXPECT_EQ(opened.result.outcome.reason.rfind("data connection: ", 0), 0u) << opened.result.outcome.reason;
}

TEST_F(FtpDataConnectionTest, port_announces_the_local_address_and_the_listen_port) {
    server.reply({"200 PORT command successful.\r\n"});
    ASSERT_TRUE(OpenActiveDataPort(TestTransfer()).ok());
    ASSERT_EQ(server.commands().size(), 1u);
    std::string address;
    const uint16_t port = announced_port(server.commands()[0], address);
    EXPECT_EQ(address, "127.0.0.1");
    ASSERT_NE(port, 0);
    // Connects before the program accepts; the connection waits in the queue of the listening
    // socket.
    SOCKET from = connect_from(INADDR_LOOPBACK, port);
    ASSERT_TRUE(AcceptDataConnection(TestTransfer()).ok());
    EXPECT_EQ(TestTransfer().listenSocket, 0u) << "closed once the connection is there";
    peer_send(from, "x");
    char byte = 0;
    pump_until([&] { return socketApi.recv(TestTransfer().dataSocket, &byte, 1, 0) == 1; }, 5000);
    EXPECT_EQ(byte, 'x');
}

TEST_F(FtpDataConnectionTest, refuses_data_connection_from_other_host) {
    server.reply({"200 PORT command successful.\r\n"});
    ASSERT_TRUE(OpenActiveDataPort(TestTransfer()).ok());
    std::string address;
    const uint16_t port = announced_port(server.commands().at(0), address);
    SOCKET intruder = connect_from(OTHER_LOOPBACK_HOST, port);
    SOCKET server_data = 0;
    int turns = 0;
    // The server connects only once the intruder has been seen to and closed.
    everyTurn = [&] {
        // True on one turn only, so the server connects once. The turns run while
        // AcceptDataConnection waits, which therefore has to refuse the intruder and keep waiting.
        if (++turns == 20) {
            server_data = connect_from(INADDR_LOOPBACK, port);
        }
    };
    ASSERT_TRUE(AcceptDataConnection(TestTransfer()).ok());
    // Still 0 if the call had returned with the intruder's connection before the server made its
    // own.
    ASSERT_NE(server_data, 0u);
    peer_send(server_data, "y");
    char byte = 0;
    pump_until([&] { return socketApi.recv(TestTransfer().dataSocket, &byte, 1, 0) == 1; }, 5000);
    EXPECT_EQ(byte, 'y');
    char ignored;
    // Both an orderly close, which gives 0, and a reset, which gives an error, count as closed.
    EXPECT_LE(ws_recv(intruder, &ignored, 1, 0), 0) << "the intruder's connection is closed";
}

TEST_F(FtpDataConnectionTest, cancel_ends_the_wait_for_the_data_connection) {
    server.reply({"200 PORT command successful.\r\n"});
    ASSERT_TRUE(OpenActiveDataPort(TestTransfer()).ok());
    // Sets the flag from inside the wait, on the server's next turn. Nobody connects in this test,
    // so only the cancel can end the wait before the fixture's deadline, and it has to close the
    // listening socket too.
    everyTurn = [] { TestTransfer().cancelRequested = 1; };
    EXPECT_EQ(AcceptDataConnection(TestTransfer()).outcome.kind, Outcome::cancelled);
    EXPECT_EQ(TestTransfer().listenSocket, 0u);
    EXPECT_EQ(TestTransfer().dataSocket, 0u);
}

}  // namespace
