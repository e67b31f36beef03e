#include "ftp/ftp_data_connection.h"

#include <cstring>

#include "entry/transfer.h"
#include "entry/transfer_phase.h"
#include "ftp/extended_data_commands.h"
#include "ftp/ftp_session.h"
#include "http/proxy_tunnel.h"
#include "net/connection.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "net/waits.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "windows/main_windows.h"

namespace {

constexpr int PASSIVE_FIELDS = 6;
constexpr size_t LONGEST_FIELD = 7;
constexpr int LARGEST_FIELD_VALUE = 255;

void make_non_blocking(SOCKET s) {
    DWORD nonBlocking = 1;
    socketApi.ioctlsocket(s, FIONBIO, &nonBlocking);
}

// The control connection's far and near ends, of either family; family 0 when unknown.
NETADDRESS control_peer(const Transfer& transfer) {
    NETADDRESS peer{};
    socketApi.WSAGetPeerAddress(transfer.controlSocket, &peer);
    return peer;
}

NETADDRESS control_local(const Transfer& transfer) {
    NETADDRESS local{};
    socketApi.WSAGetLocalAddress(transfer.controlSocket, &local);
    return local;
}

bool same_host(const NETADDRESS& a, const NETADDRESS& b) {
    const size_t length = a.family == AF_INET6 ? 16 : 4;
    return a.family == b.family && std::memcmp(a.bytes, b.bytes, length) == 0;
}

// PASV and PORT carry IPv4 addresses only.
bool over_ipv6(const Transfer& transfer) {
    return control_peer(transfer).family == AF_INET6;
}

std::string port_command(const NETADDRESS& local, unsigned port) {
    if (local.family == AF_INET6) {
        char text[MAXADDRESSTEXT] = "";
        socketApi.WSAAddressToText(&local, text, sizeof text);
        return ExtendedPortCommand(text, true, static_cast<uint16_t>(port));
    }
    const BYTE* a = local.bytes;
    return "PORT " + std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," +
           std::to_string(a[3]) + "," + std::to_string(port / 256) + "," + std::to_string(port % 256) +
           "\r\n";
}

// One field of a PASV reply, ended by ',' or ')': its value, or -1.
int read_passive_field(const std::string& text, size_t& position) {
    const size_t end = text.find_first_of(",)", position);
    if (end == std::string::npos || end == position || end - position > LONGEST_FIELD) {
        return -1;
    }
    int value = 0;
    for (size_t i = position; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
        if (value > LARGEST_FIELD_VALUE) {
            return -1;
        }
    }
    position = end + 1;
    return value;
}

// FD_CONNECT of dataSocket arrives as UM_DATA_EVENT, whose handler sets dataLink open or, after an
// error, notes why the entry fails and sets it failed.
StepResult wait_for_data_connect(Transfer& transfer) {
    for (;;) {
        PumpOneMessage(transfer);
        if (transfer.cancelRequested) {
            CloseSocket(transfer.dataSocket);
            return StepResult::Cancelled();
        }
        if (transfer.dataLink == DataLink::failed) {
            CloseSocket(transfer.dataSocket);
            return StepResult::ConnectFailed(transfer.dataLinkFailure);
        }
        if (TransferEnded(transfer)) {
            CloseSocket(transfer.dataSocket);
            return StepResult::Failure();
        }
        if (transfer.dataLink == DataLink::open) {
            return StepResult::goOn();
        }
    }
}

// ftps:// and ftpes:// behind the HTTP proxy without a login script: the control connection is a
// CONNECT tunnel, and each data connection is one more.
bool tunnelled(const Transfer& transfer) {
    return transfer.route.kind == RouteKind::tunnel;
}

StepResult connect_data_socket(Transfer& transfer, uint16_t port) {
    const SOCKET s = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return StepResult::Failure();
    }
    transfer.dataSocket = s;
    make_non_blocking(s);
    transfer.dataLink = DataLink::opening;
    socketApi.WSAAsyncSelect(s, mainWindow, UM_DATA_EVENT, FD_WRITE | FD_CONNECT);
    // Whatever host the reply names: a server must not send our data connection to a third host.
    NETADDRESS server = control_peer(transfer);
    server.port = tunnelled(transfer) ? transfer.connectPortNetwork : socketApi.htons(port);
    StepResult connected = StepResult::Failure();
    if (socketApi.WSAConnectAddresses(s, &server, 1) == 0) {
        connected = StepResult::goOn();
    } else if (socketApi.WSAGetLastError() == WSAEWOULDBLOCK) {
        connected = wait_for_data_connect(transfer);
    }
    if (connected.ok() && tunnelled(transfer)) {
        connected = OpenTunnel(transfer, s, transfer.url.host, port);
    }
    if (!connected.ok()) {
        CloseSocket(transfer.dataSocket);  // unless the wait has closed it already
    }
    return connected;
}

// The next waiting connection from the control connection's peer: the socket, INVALID_SOCKET with
// `error` 0 while none waits, or INVALID_SOCKET with the accept error.
SOCKET accept_from_peer(Transfer& transfer, int& error) {
    const SOCKET s = socketApi.accept(transfer.listenSocket, nullptr, nullptr);
    if (s == INVALID_SOCKET) {
        error = socketApi.WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            error = 0;
        }
        return INVALID_SOCKET;
    }
    error = 0;
    NETADDRESS peer{};
    if (socketApi.WSAGetPeerAddress(s, &peer) != 0 || !same_host(peer, control_peer(transfer))) {
        socketApi.closesocket(s);  // someone else has found the announced port
        return INVALID_SOCKET;
    }
    return s;
}

// While we wait for the server to connect back, it may say on the control connection that it
// cannot (425, 426) or hang up: RETR or STOR was accepted, so that is a transfer broken off, with
// the server's words. A final reply of success came early and is kept for the end.
StepResult server_gave_up(Transfer& transfer) {
    const FtpReply reply = PollFtpReply(transfer);
    if (reply.code < 0 || reply.code >= FTP_FAILURE_CODE) {
        return StepResult::LostConnection(reply.code < 0 ? "" : ReplyReason(reply));
    }
    if (reply.code >= 200) {
        KeepFtpReply(transfer, reply);
    }
    return StepResult::goOn();
}

// PORT, or EPRT over IPv6 (whose sockets never carry IPv4, so EPRT has no PORT to fall back on):
// a refusal fails with the reply as its reason.
StepResult announce_port(Transfer& transfer, const NETADDRESS& local, unsigned port) {
    const FtpReply reply = SendFtpCommand(transfer, port_command(local, port));
    if (reply.code >= FTP_FAILURE_CODE) {
        return StepResult::Failure(ReplyReason(reply));
    }
    return reply.code < 0 ? UnansweredReply(reply) : StepResult::goOn();
}

}  // namespace

uint16_t PassiveReplyPort(const std::string& text) {
    size_t position = text.find('(');
    if (position == std::string::npos) {
        return 0;
    }
    position += 1;
    int fields[PASSIVE_FIELDS];
    for (int& field : fields) {
        field = read_passive_field(text, position);
        if (field < 0) {
            return 0;
        }
    }
    return static_cast<uint16_t>(fields[4] * 256 + fields[5]);
}

Stepped<bool> OpenPassiveDataConnection(Transfer& transfer) {
    const bool extended = over_ipv6(transfer);
    const FtpReply reply = SendFtpCommand(transfer, extended ? "EPSV\r\n" : "PASV\r\n");
    const int code = reply.code;
    if (code < 0) {
        return {false, UnansweredReply(reply)};
    }
    uint16_t port = 0;
    if (code < FTP_FAILURE_CODE) {
        port = extended ? ExtendedPassiveReplyPort(reply.text) : PassiveReplyPort(reply.text);
    }
    if (port == 0) {
        return {true};
    }
    return {false, connect_data_socket(transfer, port)};
}

StepResult OpenActiveDataPort(Transfer& transfer) {
    if (tunnelled(transfer)) {
        return StepResult::Failure("active mode cannot go through the HTTP proxy: turn Passive on");
    }
    const SOCKET s = socketApi.socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        MessageBox(nullptr, "Failed to create listen socket", "error", MB_TASKMODAL);
        return StepResult::Failure();
    }
    transfer.listenSocket = s;
    make_non_blocking(s);
    // On the address the server knows us by, which also gives the listen socket its family.
    NETADDRESS local = control_local(transfer);
    local.port = 0;
    socketApi.WSABindAddress(s, &local);
    socketApi.listen(s, 1);
    NETADDRESS bound{};
    socketApi.WSAGetLocalAddress(s, &bound);
    // htons turns the network-order port back into host order: the same swap.
    const unsigned port = socketApi.htons(bound.port);
    const StepResult announced = announce_port(transfer, local, port);
    if (!announced.ok()) {
        CloseSocket(transfer.listenSocket);
    }
    return announced;
}

StepResult AcceptDataConnection(Transfer& transfer) {
    SOCKET accepted = INVALID_SOCKET;
    int error = 0;
    for (;;) {
        // A connection that is waiting may hold data sent before a refusal: it is taken first.
        accepted = accept_from_peer(transfer, error);
        if (accepted != INVALID_SOCKET || error != 0) {
            break;
        }
        PumpOneMessage(transfer);
        if (transfer.cancelRequested) {
            CloseSocket(transfer.listenSocket);
            return StepResult::Cancelled();
        }
        if (TransferEnded(transfer)) {
            CloseSocket(transfer.listenSocket);
            return StepResult::Failure();
        }
        if (StepResult gaveUp = server_gave_up(transfer); !gaveUp.ok()) {
            CloseSocket(transfer.listenSocket);
            return gaveUp;
        }
    }
    CloseSocket(transfer.listenSocket);
    if (accepted == INVALID_SOCKET) {
        MessageBox(nullptr, "Failed to create data socket", "Error", MB_TASKMODAL);
        return StepResult::Failure();
    }
    transfer.dataSocket = accepted;
    socketApi.WSAAsyncSelect(accepted, mainWindow, UM_DATA_EVENT, FD_WRITE);
    make_non_blocking(accepted);
    return StepResult::goOn();
}

StepResult ProtectDataConnection(Transfer& transfer) {
    if (!transfer.protectedData) {
        return StepResult::goOn();
    }
    const SOCKET s = transfer.dataSocket;
    if (socketApi.WSAStartTlsResuming(s, transfer.url.host.c_str(), transfer.controlSocket) == 0 ||
        socketApi.WSAGetLastError() == WSAEWOULDBLOCK) {
        return StepResult::goOn();
    }
    char failure[256] = "";
    const int error = socketApi.WSAGetLastError();
    const bool told = socketApi.WSAGetTlsFailure(s, failure, sizeof failure) > 0;
    CloseSocket(transfer.dataSocket);
    return StepResult::Failure("data connection: " + (told ? std::string(failure) : SocketErrorText(error)));
}

void CloseDataSockets(Transfer& transfer) {
    CloseSocket(transfer.dataSocket);
    CloseSocket(transfer.listenSocket);
}
