// Host and port of a transfer, the host lookup, the non-blocking connect and the receive buffer.
#include "net/connection.h"

#include <string>

#include "entry/entry_outcome.h"
#include "entry/progress_window.h"
#include "entry/transfer_state.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

ControlReceiveBuffer controlReceiveBuffer;

namespace {

constexpr uint16_t DEFAULT_RECEIVE_BUFFER = 4096;
constexpr UINT FIRST_TRANSFER_TIMER = 1;
constexpr UINT LAST_TRANSFER_TIMER = 28;
constexpr UINT RECEIVE_LATER_TIMER = 24;
constexpr UINT SEND_LATER_TIMER = 25;

struct LookupTarget {
    std::string host;
    bool numeric = false;
    DWORD address = INADDR_NONE;  // network order, when numeric
};
LookupTarget target;

void pick_host_and_port(TransferState& transfer) {
    const ParsedUrl& url = transfer.url;
    if (!settings.Firewall) {
        target.host = url.host;
        transfer.connectPort = url.port;
    } else if (url.protocol == PROTOCOL_HTTP) {
        target.host = settings.FirewallAddressHTTP;
        transfer.connectPort = static_cast<uint16_t>(settings.FirewallPortHTTP);
    } else {
        target.host = settings.FirewallAddressFTP;
        transfer.connectPort = static_cast<uint16_t>(settings.FirewallPortFTP);
    }
}

void allocate_host_entry_block(TransferState& transfer, UINT flags, int size) {
    FreeHostEntryBlock(transfer);
    transfer.hostEntryBlock = GlobalAlloc(flags, static_cast<DWORD>(size));
    transfer.hostEntrySize = transfer.hostEntryBlock ? static_cast<DWORD>(size) : 0;
}

// A lookup that cannot even be started is reported like one that failed.
void lookup_failed() {
    SetProgressStatus("Unknown site");
    PostOutcome(EntryOutcome{Outcome::connectFailed, STATUS_NO_SUCH_SITE});
}

void start_async_lookup(TransferState& transfer) {
    char* buffer = static_cast<char*>(GlobalLock(transfer.hostEntryBlock));
    const HANDLE task =
        buffer ? socketApi.WSAAsyncGetHostByName(mainWindow, UM_HOST_FOUND, target.host.c_str(), buffer,
                                                 static_cast<int>(transfer.hostEntrySize))
               : 0;
    transfer.lookupTask = static_cast<uint16_t>(task);
    if (!task) {
        lookup_failed();
    }
}

DWORD resolved_address(TransferState& transfer) {
    if (target.numeric) {
        return target.address;
    }
    const hostent* entry = static_cast<const hostent*>(GlobalLock(transfer.hostEntryBlock));
    if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) {
        return INADDR_NONE;
    }
    DWORD address;
    const char* bytes = entry->h_addr_list[0];
    std::copy(bytes, bytes + sizeof address, reinterpret_cast<char*>(&address));
    return address;
}

}  // namespace

void FreeHostEntryBlock(TransferState& transfer) {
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

HostLookup StartHostLookup(TransferState& transfer, int bufferSize) {
    pick_host_and_port(transfer);
    allocate_host_entry_block(transfer, GMEM_FIXED, bufferSize);
    target.address = socketApi.inet_addr(target.host.c_str());
    target.numeric = target.address != INADDR_NONE;
    if (!target.numeric) {
        SetProgressStatus("Resolving address..");
        start_async_lookup(transfer);
        return HostLookup::started;
    }
    SetProgressStatus("Connecting..");
    transfer.connectPortNetwork = socketApi.htons(transfer.connectPort);
    return HostLookup::known;
}

void RestartHostLookup(TransferState& transfer, int size) {
    allocate_host_entry_block(transfer, GHND, size);
    start_async_lookup(transfer);
}

int CreateControlSocket(TransferState& transfer) {
    controlReceiveBuffer.readPosition = 0;
    controlReceiveBuffer.fillCount = 0;
    const SOCKET s = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        transfer.controlSocket = 0;
        return -2;
    }
    transfer.controlSocket = s;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = 0;
    local.sin_addr.s_addr = INADDR_ANY;
    socketApi.bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    return 0;
}

ConnectStart ConnectControlSocket(TransferState& transfer) {
    transfer.lookupTask = 0;
    SetProgressStatus("Connecting");
    ConnectStart result = ConnectStart::failed;
    if (CreateControlSocket(transfer) == 0) {
        DWORD nonBlocking = 1;
        socketApi.ioctlsocket(transfer.controlSocket, FIONBIO, &nonBlocking);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = transfer.connectPortNetwork;
        peer.sin_addr.s_addr = resolved_address(transfer);
        transfer.controlPeerAddress = peer.sin_addr.s_addr;
        socketApi.WSAAsyncSelect(transfer.controlSocket, mainWindow, UM_CTRL_EVENT, FD_WRITE | FD_CONNECT);
        if (socketApi.connect(transfer.controlSocket, reinterpret_cast<const sockaddr*>(&peer),
                              sizeof peer) == 0) {
            result = ConnectStart::connected;
        } else if (const int error = socketApi.WSAGetLastError(); error == WSAEWOULDBLOCK) {
            result = ConnectStart::pending;
        } else {
            NoteReason(SocketErrorText(error));
            CloseControlSocket(transfer);
        }
    }
    FreeHostEntryBlock(transfer);
    return result;
}

int OpenReceiveBuffer(TransferState& transfer) {
    int16_t size = 0;
    int length = sizeof size;
    socketApi.getsockopt(transfer.controlSocket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size),
                         &length);
    const uint16_t bytes = size < 1 ? DEFAULT_RECEIVE_BUFFER : static_cast<uint16_t>(size);
    if (controlReceiveBuffer.block) {
        GlobalUnlock(controlReceiveBuffer.block);
        GlobalFree(controlReceiveBuffer.block);
    }
    controlReceiveBuffer.block = GlobalAlloc(GMEM_FIXED, bytes);
    controlReceiveBuffer.bytes = static_cast<BYTE*>(GlobalLock(controlReceiveBuffer.block));
    controlReceiveBuffer.size = controlReceiveBuffer.bytes ? bytes : 0;
    transfer.controlWritable = 1;
    socketApi.WSAAsyncSelect(transfer.controlSocket, mainWindow, UM_CTRL_EVENT, FD_WRITE | FD_CLOSE);
    return 0;
}

void CloseSocket(uintptr_t& socket) {
    if (socket) {
        socketApi.closesocket(socket);
        socket = 0;
    }
}

void CloseControlSocket(TransferState& transfer) {
    CloseSocket(transfer.controlSocket);
}

void FreeNetworkBlocks(TransferState& transfer) {
    if (controlReceiveBuffer.block) {
        GlobalUnlock(controlReceiveBuffer.block);
        GlobalFree(controlReceiveBuffer.block);
    }
    controlReceiveBuffer = ControlReceiveBuffer{};
    FreeHostEntryBlock(transfer);
}

int CloseTransferSockets(TransferState& transfer) {
    if (transfer.protocol == PROTOCOL_FTP) {
        CloseSocket(transfer.dataSocket);
        CloseSocket(transfer.listenSocket);
    } else {
        transfer.dataSocket = 0;  // the control socket itself, closed below
    }
    CloseControlSocket(transfer);
    if (transfer.connected) {
        transfer.connected = 0;
        for (UINT id = FIRST_TRANSFER_TIMER; id <= LAST_TRANSFER_TIMER; ++id) {
            if (id != RECEIVE_LATER_TIMER && id != SEND_LATER_TIMER) {
                KillTimer(mainWindow, id);
            }
        }
    }
    return 0;
}
