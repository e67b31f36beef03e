// The sockets of the Winsock layer and the state that its calls share. Program thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tls/tls_session.h"
#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/winsock.h"

enum class TlsPhase {
    none,
    awaiting_connect,  // asked for before the connection was made
    handshaking,
    established,
    awaiting_trust,  // the handshake is over, the certificate is the application's to trust
    failed,
};

struct SocketRecord {
    int fd = -1;
    bool nonBlocking = false;
    bool listening = false;
    bool connecting = false;  // connect called, its end not yet seen
    bool connected = false;
    bool peerClosed = false;  // the peer's FIN or a reset has arrived
    int lostError = 0;        // the WSA code of a reset, reported by later calls
    bool ipv6 = false;        // the descriptor's family
    // The addresses of WSAConnectAddresses not tried yet, in order, and the error of the last try.
    std::vector<IpEndpoint> untriedAddresses;
    int lastConnectError = 0;
    TlsPhase tlsPhase = TlsPhase::none;
    std::string tlsHost;
    std::shared_ptr<TlsSession> tls;
    std::shared_ptr<TlsSession> tlsResumeFrom;  // until the handshake begins
    std::string trustedFingerprint;             // what the application trusted, or the resumed socket
    TlsStep tlsWaitsFor = TlsStep::done;        // want_read or want_write while a step cannot go on
    bool tlsDataWaiting = false;                // decrypted or decryptable data the program has not read
    // The selection of WSAAsyncSelect; no window means no notifications.
    HWND window = nullptr;
    UINT message = 0;
    LONG events = 0;
    // Which selected events may be posted now; each is cleared when posted and set again by the call
    // that re-enables it.
    bool readEnabled = true;
    bool writeEnabled = false;
    bool acceptEnabled = true;
    bool closePosted = false;
    // A caller may read or accept without a notification to tell it of input, retrying after each
    // polling wait: the next such wait wakes once when input comes, and the caller's next call asks
    // again. The message loop's waits leave it alone, so input that comes while nobody polls for it
    // still wakes the next polling wait.
    bool inputAwaited = true;
};

// Both set WSANOTINITIALISED outside WSAStartup ... WSACleanup; socket_for_handle also sets
// WSAENOTSOCK for a handle that is not an open socket.
bool winsock_started();
SocketRecord* socket_for_handle(SOCKET s);

SOCKET add_socket(const SocketRecord& record);  // INVALID_SOCKET when the numbers are used up
void remove_socket(SOCKET s);
void close_every_socket();
std::map<uintptr_t, SocketRecord>& open_sockets();

void set_started(bool started);
int fail(int wsaError);  // sets the last error; returns SOCKET_ERROR
int fail_with_errno(int negativeErrno);
// A byte has moved or a connection has been made: see socket_activity_tick.
void note_socket_activity();
