// WSAStartup and WSACleanup: the layer is usable between the first start and the last cleanup.
#include <cstring>

#include "platform/tls/tls_session.h"
#include "platform/winsock/lookup.h"
#include "platform/winsock/notifications.h"
#include "platform/winsock/socket_table.h"

namespace {

constexpr WORD VERSION_1_1 = 0x0101;  // low byte the major, high byte the minor number
constexpr unsigned short MAX_SOCKETS = 1024;

// Starts not yet matched by a cleanup. Only the steps from 0 to 1 and from 1 to 0 do any work.
int startCount = 0;

// The major number is in the low byte: 0x0001 is 1.0 and is refused, while 0x0201 is 1.2 and
// 0x0002 is 2.0, and both pass.
bool below_1_1(WORD version) {
    const int major = version & 0xFF;
    const int minor = version >> 8;
    return major < 1 || (major == 1 && minor < 1);
}

void describe(WSADATA* data) {
    std::memset(data, 0, sizeof *data);
    data->wVersion = VERSION_1_1;
    data->wHighVersion = VERSION_1_1;
    std::strcpy(data->szDescription, "Winsock 1.1 over BSD sockets, IPv4 TCP");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = MAX_SOCKETS;
    data->iMaxUdpDg = 0;  // no datagram sockets
}

}  // namespace

int WSAStartup(WORD versionRequested, WSADATA* data) {
    if (data == nullptr) {
        return WSAEFAULT;
    }
    // Filled in before the version check, so a refused caller can still read which version is
    // offered. A refusal leaves the count alone and needs no WSACleanup.
    describe(data);
    if (below_1_1(versionRequested)) {
        return WSAVERNOTSUPPORTED;
    }
    if (startCount++ == 0) {
        set_started(true);
        start_socket_notifications();
    }
    return 0;
}

int WSACleanup() {
    // Also keeps startCount from going below 0 when there are more cleanups than starts.
    if (!winsock_started()) {
        return SOCKET_ERROR;
    }
    if (--startCount == 0) {
        close_every_socket();
        tls_release_configuration();
        drop_pending_lookups();
        stop_socket_notifications();
        // Cleared last, so the layer still counts as started while the steps above run.
        set_started(false);
    }
    return 0;
}
