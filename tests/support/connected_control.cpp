#include "tests/support/connected_control.h"

#include <gtest/gtest.h>

#include "entry/transfer_phase.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "platform/kernel/kernel.h"
#include "platform/winsock/extensions.h"
#include "resources/ids.h"
#include "tests/support/loopback_connection.h"
#include "transfer/running_transfers.h"

namespace {

void connect_over_ipv6(SOCKET& ours, SOCKET& peer) {
    NETADDRESS address{};
    ASSERT_EQ(WSATextToAddress("::1", &address), 0);
    const SOCKET listener = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSABindAddress(listener, &address), 0);
    ASSERT_EQ(ws_listen(listener, 1), 0);
    // Reads back the port the system picked, which the connect below needs. The backlog lets that
    // connect finish before ws_accept is called.
    ASSERT_EQ(WSAGetLocalAddress(listener, &address), 0);
    ours = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(WSAConnectAddresses(ours, &address, 1), 0);
    peer = ws_accept(listener, nullptr, nullptr);
    closesocket(listener);
    ASSERT_NE(peer, INVALID_SOCKET);
}

}  // namespace

void ConnectOverLoopback(SOCKET& ours, SOCKET& peer, bool smallBuffers) {
    const int small = 4096;
    ours = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(ours, INVALID_SOCKET);
    if (smallBuffers) {
        socketApi.setsockopt(ours, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small),
                             sizeof small);
    }
    int connected = SOCKET_ERROR;
    // The helper returns only the far end, so the lambda keeps the near end's result.
    peer = connect_on_loopback(
        [&](const sockaddr* target, int length) { connected = socketApi.connect(ours, target, length); },
        smallBuffers ? small : 0);
    ASSERT_EQ(connected, 0);
    ASSERT_NE(peer, INVALID_SOCKET);
    DWORD on = 1;
    ASSERT_EQ(socketApi.ioctlsocket(ours, FIONBIO, &on), 0);
}

void ConnectedControl::open(Transfer& transfer, HWND window, ControlOptions options) {
    if (ours) {
        closesocket(ours);
        closesocket(peer);
    }
    release();
    if (options.overIpv6) {
        connect_over_ipv6(ours, peer);
    } else {
        ConnectOverLoopback(ours, peer, options.smallBuffers);
    }
    // A failed ASSERT leaves only the helper it stands in, so open() has to stop by itself.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    DWORD on = 1;
    ASSERT_EQ(ioctlsocket(peer, FIONBIO, &on), 0);
    transfer.controlSocket = ours;
    SetPhase(transfer, Phase::login);
    transfer.controlWritable = true;
    ASSERT_EQ(socketApi.WSAAsyncSelect(ours, window, UM_CTRL_EVENT, FD_WRITE | FD_CLOSE), 0);
    ControlReceiveBuffer& in = transfer.controlReceive;
    in.block = GlobalAlloc(GMEM_FIXED, options.blockSize);
    in.bytes = static_cast<BYTE*>(GlobalLock(in.block));
    in.size = options.blockSize;
}

void ConnectedControl::release() {
    Transfer* transfer = CurrentTransfer();
    if (!transfer) {
        return;
    }
    ControlReceiveBuffer& in = transfer->controlReceive;
    // Clearing the buffer afterwards makes a second release() find no block to free.
    if (in.block) {
        GlobalUnlock(in.block);
        GlobalFree(in.block);
    }
    in = ControlReceiveBuffer{};
}
