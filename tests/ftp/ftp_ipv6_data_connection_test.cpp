// The data connection when the control connection runs over ::1: EPSV in place of PASV, EPRT in
// place of PORT, the fall-back from a refused EPSV, and the peer check for IPv6 addresses.
#include <gtest/gtest.h>

#include <cstdio>

#include "ftp/ftp_data_connection.h"
#include "platform/winsock/extensions.h"
#include "tests/ftp/ftp_control_fixture.h"
#include "tests/support/test_transfer.h"

namespace {

// Repeats the data connection checks with both ends on ::1. The class sets overIpv6 before the
// fixture opens the control connection; the tests then expect EPSV and, once that is refused,
// EPRT, and answer through the scripted server. The test's own sockets take their IPv6 addresses
// through the WSA address calls. A byte sent from the test's socket and read from dataSocket shows
// that the two ends belong together.
NETADDRESS ipv6_loopback(WORD port) {
    NETADDRESS address{};
    EXPECT_EQ(WSATextToAddress("::1", &address), 0);
    address.port = ws_htons(port);
    return address;
}

class FtpIpv6DataConnectionTest : public FtpControlTest {
  protected:
    // Set in the constructor because the fixture's SetUp, which runs after it, reads the flag when
    // it opens the control connection.
    FtpIpv6DataConnectionTest() { overIpv6 = true; }

    static SOCKET listen_on_ipv6_loopback() {
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const NETADDRESS local = ipv6_loopback(0);
        // Bound with port 0, so the system chooses a free port, which local_port() reads back.
        EXPECT_EQ(WSABindAddress(s, &local), 0);
        EXPECT_EQ(ws_listen(s, 1), 0);
        return s;
    }

    static WORD local_port(SOCKET s) {
        NETADDRESS bound{};
        EXPECT_EQ(WSAGetLocalAddress(s, &bound), 0);
        return ws_ntohs(bound.port);
    }

    // The port an "EPRT |2|::1|port|" command announces, 0 for any other command.
    static uint16_t announced_port(const std::string& command) {
        unsigned port = 0;
        // The address is part of the pattern, so an EPRT with any address but ::1 gives 0 as well
        // and fails the caller's check.
        return std::sscanf(command.c_str(), "EPRT |2|::1|%u|", &port) == 1 ? static_cast<uint16_t>(port) : 0;
    }

    static SOCKET connect_over_ipv6(uint16_t port) {
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const NETADDRESS target = ipv6_loopback(port);
        EXPECT_EQ(WSAConnectAddresses(s, &target, 1), 0);
        return s;
    }

    void expect_data_from(SOCKET from) {
        ws_send(from, "6", 1, 0);
        char byte = 0;
        const uint64_t limit = monotonic_milliseconds() + 5000;
        MSG msg;
        // Tries the read again after each message, or after a wait of about a millisecond when
        // there is none, so the window's messages are still served. After 5 seconds it gives up
        // with byte still 0, and the check below fails.
        while (socketApi.recv(TestTransfer().dataSocket, &byte, 1, 0) != 1 &&
               monotonic_milliseconds() < limit) {
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            } else {
                wait_for_input(1);
            }
        }
        EXPECT_EQ(byte, '6');
    }
};

TEST_F(FtpIpv6DataConnectionTest, passive_asks_by_epsv_and_connects_to_the_control_peer) {
    SOCKET listener = listen_on_ipv6_loopback();
    const uint16_t port = local_port(listener);
    // The reply to EPSV carries a port and no host, so the address to connect to can come only
    // from the control connection.
    server.reply({"229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n"});
    ASSERT_TRUE(OpenPassiveDataConnection(TestTransfer()).ok());
    EXPECT_EQ(server.commands(), std::vector<std::string>{"EPSV"});
    SOCKET accepted = ws_accept(listener, nullptr, nullptr);
    ASSERT_NE(accepted, INVALID_SOCKET);
    expect_data_from(accepted);
}

TEST_F(FtpIpv6DataConnectionTest, a_refused_epsv_falls_back_to_eprt_on_the_local_address) {
    server.reply({"500 EPSV not understood\r\n"});
    // True although EPSV was refused: the caller may go on with the active procedure.
    EXPECT_TRUE(OpenPassiveDataConnection(TestTransfer()).value);
    server.reply({"200 EPRT command successful.\r\n"});
    ASSERT_TRUE(OpenActiveDataPort(TestTransfer()).ok());
    // The server's list keeps growing over both calls, so EPSV is at 0 and EPRT at 1.
    ASSERT_EQ(server.commands().size(), 2u);
    EXPECT_EQ(server.commands()[0], "EPSV");
    const uint16_t port = announced_port(server.commands()[1]);
    ASSERT_NE(port, 0) << server.commands()[1];
    SOCKET from = connect_over_ipv6(port);
    ASSERT_TRUE(AcceptDataConnection(TestTransfer()).ok());
    expect_data_from(from);
}

}  // namespace
