// Host and port of a transfer, the host lookup, the non-blocking connect and the receive buffer.
#include "net/connection.h"

#include <string>
#include <vector>

#include "entry/entry_outcome.h"
#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "net/transfer_file.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

namespace {

constexpr uint16_t DEFAULT_RECEIVE_BUFFER = 4096;

void pick_host_and_port(Transfer& transfer) {
    transfer.target.host = transfer.route.host;
    transfer.connectPort = transfer.route.port;
}

void allocate_host_entry_block(Transfer& transfer, int size) {
    FreeHostEntryBlock(transfer);
    // Zeroed, so that the addresses the lookup wrote are those with a family.
    transfer.hostEntryBlock = GlobalAlloc(GHND, static_cast<DWORD>(size));
    transfer.hostEntrySize = transfer.hostEntryBlock ? static_cast<DWORD>(size) : 0;
}

// A lookup that cannot even be started is reported like one that failed.
void lookup_failed(Transfer& transfer) {
    transfer.report->status("Unknown site");
    PostOutcome(transfer, EntryOutcome{Outcome::connectFailed, STATUS_NO_SUCH_SITE});
}

void start_async_lookup(Transfer& transfer) {
    auto* list = static_cast<NETADDRESS*>(GlobalLock(transfer.hostEntryBlock));
    const int room = static_cast<int>(transfer.hostEntrySize / sizeof(NETADDRESS));
    const HANDLE task = list ? socketApi.WSAAsyncGetHostAddresses(mainWindow, UM_HOST_FOUND,
                                                                  transfer.target.host.c_str(), list, room)
                             : 0;
    transfer.lookupTask = static_cast<uint16_t>(task);
    if (!task) {
        lookup_failed(transfer);
    }
}

// The addresses to try, in order, with the port to connect to.
std::vector<NETADDRESS> resolved_addresses(const Transfer& transfer) {
    std::vector<NETADDRESS> addresses;
    if (transfer.target.numeric) {
        addresses.push_back(transfer.target.address);
    } else if (const auto* list = static_cast<const NETADDRESS*>(GlobalLock(transfer.hostEntryBlock))) {
        const size_t room = transfer.hostEntrySize / sizeof(NETADDRESS);
        for (size_t i = 0; i < room && list[i].family != 0; ++i) {
            addresses.push_back(list[i]);
        }
    }
    for (NETADDRESS& address : addresses) {
        address.port = transfer.connectPortNetwork;
    }
    return addresses;
}

}  // namespace

void FreeHostEntryBlock(Transfer& transfer) {
    // The lookup thread writes into the block until its task answers or is cancelled.
    if (transfer.lookupTask) {
        socketApi.WSACancelAsyncRequest(transfer.lookupTask);
        transfer.lookupTask = 0;
    }
    if (transfer.hostEntryBlock) {
        GlobalUnlock(transfer.hostEntryBlock);
        GlobalFree(transfer.hostEntryBlock);
        transfer.hostEntryBlock = nullptr;
        transfer.hostEntrySize = 0;
    }
}

HostLookup StartHostLookup(Transfer& transfer, int bufferSize) {
    pick_host_and_port(transfer);
    allocate_host_entry_block(transfer, bufferSize);
    transfer.target.numeric =
        socketApi.WSATextToAddress(transfer.target.host.c_str(), &transfer.target.address) == 0;
    if (!transfer.target.numeric) {
        transfer.report->status("Resolving address..");
        start_async_lookup(transfer);
        return HostLookup::started;
    }
    transfer.report->status("Connecting..");
    transfer.connectPortNetwork = socketApi.htons(transfer.connectPort);
    return HostLookup::known;
}

void RestartHostLookup(Transfer& transfer, int size) {
    allocate_host_entry_block(transfer, size);
    start_async_lookup(transfer);
}

int CreateControlSocket(Transfer& transfer) {
    transfer.controlReceive.readPosition = 0;
    transfer.controlReceive.fillCount = 0;
    const SOCKET s = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        transfer.controlSocket = 0;
        return -2;
    }
    // No bind to port 0: connect picks the local port itself, and a bound one must also stay clear
    // of every port in TIME_WAIT, which a long list of short transfers fills.
    transfer.controlSocket = s;
    return 0;
}

ConnectAttempt ConnectControlSocket(Transfer& transfer) {
    SetPhase(transfer, Phase::connecting);
    transfer.lookupTask = 0;
    transfer.controlHandshake = 0;
    transfer.protectedData = 0;
    transfer.report->status("Connecting");
    ConnectAttempt result;
    const std::vector<NETADDRESS> addresses = resolved_addresses(transfer);
    if (const std::string& fault = transfer.route.portFault; !fault.empty()) {
        result.reason = fault;
    } else if (!addresses.empty() && CreateControlSocket(transfer) == 0) {
        const SOCKET s = transfer.controlSocket;
        DWORD nonBlocking = 1;
        socketApi.ioctlsocket(s, FIONBIO, &nonBlocking);
        socketApi.WSAAsyncSelect(s, mainWindow, UM_CTRL_EVENT, FD_WRITE | FD_CONNECT);
        // Straight to the server, TLS comes with the connect; through the proxy, after CONNECT.
        if (transfer.url.secure && transfer.route.kind == RouteKind::direct) {
            socketApi.WSAStartTls(s, transfer.url.host.c_str());
        }
        const bool started =
            socketApi.WSAConnectAddresses(s, addresses.data(), static_cast<int>(addresses.size())) == 0;
        const int error = started ? 0 : socketApi.WSAGetLastError();
        if (started || error == WSAEWOULDBLOCK) {
            result.start = ConnectStart::pending;
        } else {
            result.reason = SocketErrorText(error);
            CloseControlSocket(transfer);
        }
    }
    FreeHostEntryBlock(transfer);
    return result;
}

std::string ConnectFailureText(const Transfer& transfer, int error) {
    if (error == WSAECERTIFICATE || error == WSAESECURECONNECTION) {
        char text[256];
        if (socketApi.WSAGetTlsFailure(transfer.controlSocket, text, sizeof text) > 0) {
            return text;
        }
    }
    return "Failed to connect";
}

int OpenReceiveBuffer(Transfer& transfer) {
    int16_t size = 0;
    int length = sizeof size;
    socketApi.getsockopt(transfer.controlSocket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size),
                         &length);
    const uint16_t bytes = size < 1 ? DEFAULT_RECEIVE_BUFFER : static_cast<uint16_t>(size);
    if (transfer.controlReceive.block) {
        GlobalUnlock(transfer.controlReceive.block);
        GlobalFree(transfer.controlReceive.block);
    }
    transfer.controlReceive.block = GlobalAlloc(GMEM_FIXED, bytes);
    transfer.controlReceive.bytes = static_cast<BYTE*>(GlobalLock(transfer.controlReceive.block));
    transfer.controlReceive.size = transfer.controlReceive.bytes ? bytes : 0;
    transfer.controlWritable = true;
    socketApi.WSAAsyncSelect(transfer.controlSocket, mainWindow, UM_CTRL_EVENT, FD_WRITE | FD_CLOSE);
    return 0;
}

// Taken by reference so that the caller's field is cleared with the close; a repeated call finds 0
// and does not close a number the system may have given out again.
void CloseSocket(uintptr_t& socket) {
    if (socket) {
        socketApi.closesocket(socket);
        socket = 0;
    }
}

void CloseControlSocket(Transfer& transfer) {
    CloseSocket(transfer.controlSocket);
}

void FreeNetworkBlocks(Transfer& transfer) {
    if (transfer.controlReceive.block) {
        GlobalUnlock(transfer.controlReceive.block);
        GlobalFree(transfer.controlReceive.block);
    }
    transfer.controlReceive = ControlReceiveBuffer{};
    FreeHostEntryBlock(transfer);
}

int CloseTransferSockets(Transfer& transfer) {
    CloseTransferFile(transfer);  // every end of a transfer passes here: done, failed or cancelled
    if (transfer.protocol == PROTOCOL_FTP) {
        CloseSocket(transfer.dataSocket);
        CloseSocket(transfer.listenSocket);
    } else {
        transfer.dataSocket = 0;  // the control socket itself, closed below
    }
    CloseControlSocket(transfer);
    SetPhase(transfer, Phase::ended);
    // Also when the entry ended before it connected: no timer of it may tick into the next one.
    for (UINT id = FIRST_TRANSFER_TIMER; id <= LAST_TRANSFER_TIMER; ++id) {
        if (id != TIMER_RECEIVE_LATER && id != TIMER_SEND_LATER) {
            KillTimer(mainWindow, id);
        }
    }
    return 0;
}

void ReleaseTransfer(Transfer& transfer) {
    CloseTransferFile(transfer);
    if (transfer.dataSocket == transfer.controlSocket) {
        transfer.dataSocket = 0;  // HTTP reads its body on the control socket
    }
    CloseSocket(transfer.dataSocket);
    CloseSocket(transfer.listenSocket);
    CloseControlSocket(transfer);
    SetPhase(transfer, Phase::ended);
    FreeNetworkBlocks(transfer);
}
