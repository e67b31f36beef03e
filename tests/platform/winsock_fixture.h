// A window that records socket notifications and lookup replies, and loopback sockets for the Winsock tests.
// Peers listen on 127.0.0.1 port 0 only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"
#include "platform/winsock/winsock.h"
#include "tests/support/loopback_connection.h"
#include "tests/support/pump_until.h"

// In a namespace of its own: other test helpers have a Notification too.
namespace winsock_testing {

constexpr UINT UM_SOCKET = WM_USER + 10;
constexpr UINT UM_LOOKUP = WM_USER + 11;

struct Notification {
    UINT message;
    WPARAM wParam;
    WORD low;   // the event, or the reply's buffer length
    WORD high;  // the error
};

inline std::vector<Notification>& notifications() {
    static std::vector<Notification> seen;
    return seen;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER) {
        notifications().push_back(Notification{message, wParam, LOWORD(lParam), HIWORD(lParam)});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class WinsockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        notifications().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "winsock recorder";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("winsock recorder", "w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        WSADATA data;
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    }

    void TearDown() override {
        EXPECT_EQ(WSACleanup(), 0);
        winsock_clear_test_resolver();
        platform_reset_for_test();
    }

    // Lets the platform post whatever the sockets' present state calls for, and dispatches it.
    static void settle() {
        MSG msg;
        bool dispatched = true;
        while (dispatched) {
            wait_for_input(0);
            dispatched = false;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
                dispatched = true;
            }
        }
    }

    static size_t count(SOCKET s, LONG event) {
        size_t n = 0;
        for (const Notification& note : notifications()) {
            n += note.message == UM_SOCKET && note.wParam == s && note.low == event ? 1 : 0;
        }
        return n;
    }

    // The error of the latest notification of `event` for `s`.
    static WORD error_of(SOCKET s, LONG event) {
        WORD error = 0xFFFF;
        for (const Notification& note : notifications()) {
            error = note.message == UM_SOCKET && note.wParam == s && note.low == event ? note.high : error;
        }
        return error;
    }

    bool wait_for(SOCKET s, LONG event, size_t times = 1) {
        return pump_until([&] { return count(s, event) >= times; });
    }

    static sockaddr_in loopback(WORD port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = ws_htons(port);
        address.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
        return address;
    }

    static const sockaddr* as_address(const sockaddr_in& address) {
        return reinterpret_cast<const sockaddr*>(&address);
    }

    static WORD port_of(SOCKET s) { return local_port(s); }

    // A listening socket on 127.0.0.1 and a port that the system chose.
    static SOCKET listening_socket(WORD* port) {
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        const sockaddr_in any = loopback(0);
        EXPECT_EQ(ws_bind(s, as_address(any), sizeof any), 0);
        EXPECT_EQ(ws_listen(s, 1), 0);
        *port = port_of(s);
        return s;
    }

    static void make_non_blocking(SOCKET s) {
        DWORD on = 1;
        EXPECT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    }

    // A connection on loopback: `client` selected for `events` on UM_SOCKET and connected, with its
    // FD_CONNECT and first FD_WRITE (when selected) already seen; `server` the accepted end, blocking.
    void connect_pair(LONG events, SOCKET* client, SOCKET* server) {
        *client = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_EQ(WSAAsyncSelect(*client, window, UM_SOCKET, events | FD_CONNECT), 0);
        int connected = 0;
        int error = 0;
        *server = connect_on_loopback([&](const sockaddr* target, int length) {
            connected = ws_connect(*client, target, length);
            error = WSAGetLastError();
        });
        ASSERT_EQ(connected, SOCKET_ERROR);
        ASSERT_EQ(error, WSAEWOULDBLOCK);
        ASSERT_NE(*server, INVALID_SOCKET);
        ASSERT_TRUE(wait_for(*client, FD_CONNECT));
        if (events & FD_WRITE) {
            ASSERT_TRUE(wait_for(*client, FD_WRITE));
        }
        ASSERT_EQ(WSAAsyncSelect(*client, window, UM_SOCKET, events), 0);
        settle();
        notifications().clear();
    }

    HWND window = nullptr;
};

}  // namespace winsock_testing
