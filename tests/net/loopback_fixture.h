// The socket library bound as at start-up, a plain window standing in for the main window, and
// connected pairs on 127.0.0.1: our end made through socketApi as the system makes it, the peer's
// end through the platform directly. Everything runs on the test's one thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"
#include "platform/winsock/winsock.h"
#include "resources/ids.h"
#include "tests/support/connected_control.h"
#include "tests/support/loopback_connection.h"
#include "tests/support/pump_until.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"

struct SeenMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the stand-in main window received, and what a test wants done when a message arrives.
inline std::vector<SeenMessage>& seen_messages() {
    static std::vector<SeenMessage> seen;
    return seen;
}
inline std::function<void(UINT, WPARAM, LPARAM)>& message_hook() {
    static std::function<void(UINT, WPARAM, LPARAM)> hook;
    return hook;
}

// FD_WRITE on the control socket makes it writable again, as the connection's handler does.
inline LRESULT StandInMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message < WM_USER && message != WM_TIMER) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    seen_messages().push_back(SeenMessage{message, wParam, lParam});
    if (message == UM_CTRL_EVENT && WSAGETSELECTEVENT(lParam) == FD_WRITE) {
        TestTransfer().controlWritable = true;
    }
    if (message_hook()) {
        message_hook()(message, wParam, lParam);
    }
    return 0;
}

// The system's recv and send go through these, so a test can see or shape each call; without a
// replacement they pass straight through.
struct SocketSpy {
    static inline RECVPROC realRecv = nullptr;
    static inline SENDPROC realSend = nullptr;
    static inline std::function<int(SOCKET, char*, int)> recv;
    static inline std::function<int(SOCKET, const char*, int)> send;

    static int spy_recv(SOCKET s, char* buffer, int length, int flags) {
        return recv ? recv(s, buffer, length) : realRecv(s, buffer, length, flags);
    }
    static int spy_send(SOCKET s, const char* buffer, int length, int flags) {
        return send ? send(s, buffer, length) : realSend(s, buffer, length, flags);
    }
    static void install() {
        recv = nullptr;
        send = nullptr;
        realRecv = socketApi.recv;
        realSend = socketApi.send;
        socketApi.recv = spy_recv;
        socketApi.send = spy_send;
    }
};

class LoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        reset_module_table();
        FreshTestTransfer();
        run = RunState{};
        seen_messages().clear();
        message_hook() = nullptr;
        ASSERT_EQ(LoadSocketLibrary(), 0);
        SocketSpy::install();
        appInstance = handle_from_index<HINSTANCE>(1);
        WNDCLASS wc{};
        wc.lpfnWndProc = StandInMainProc;
        wc.hInstance = appInstance;
        wc.lpszClassName = "StandInMain";
        ASSERT_NE(RegisterClass(&wc), 0);
        mainWindow = CreateWindow("StandInMain", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, appInstance, nullptr);
        ASSERT_NE(mainWindow, nullptr);
    }

    void TearDown() override {
        message_hook() = nullptr;
        SocketSpy::recv = nullptr;
        SocketSpy::send = nullptr;
        ReleaseSocketLibrary();  // closes every socket left open
        platform_reset_for_test();
        mainWindow = nullptr;
        appInstance = nullptr;
        FreshTestTransfer();
        run = RunState{};
    }

    // Our end, connected and non-blocking, and the peer's end, blocking (ConnectOverLoopback).
    static void connect_pair(SOCKET* ours, SOCKET* peer, bool smallBuffers = false) {
        ConnectOverLoopback(*ours, *peer, smallBuffers);
    }

    static void make_non_blocking(SOCKET s) {
        DWORD on = 1;
        ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    }

    static void peer_send(SOCKET peer, const std::string& bytes) {
        ASSERT_EQ(ws_send(peer, bytes.data(), static_cast<int>(bytes.size()), 0),
                  static_cast<int>(bytes.size()));
    }

    // What a non-blocking peer can read now, appended to `into`.
    static void peer_drain(SOCKET peer, std::string& into) {
        char chunk[65536];
        int got;
        while ((got = ws_recv(peer, chunk, sizeof chunk, 0)) > 0) {
            into.append(chunk, static_cast<size_t>(got));
        }
    }

    static size_t count_seen(UINT message, LONG event) {
        size_t n = 0;
        for (const SeenMessage& seen : seen_messages()) {
            n += seen.message == message && WSAGETSELECTEVENT(seen.lParam) == event ? 1 : 0;
        }
        return n;
    }

    // Bytes 0, 1, 2 ... 250, 0, 1 ...: a misplaced or repeated block shows.
    static std::string pattern(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>(i % 251);
        }
        return bytes;
    }

    static const sockaddr* as_address(const sockaddr_in& address) {
        return reinterpret_cast<const sockaddr*>(&address);
    }
};
