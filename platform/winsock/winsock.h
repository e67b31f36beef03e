// Winsock 1.1 over BSD sockets: IPv4 TCP streams, non-blocking operation with notifications posted
// to a window (WSAAsyncSelect), and host lookups on the platform's lookup thread.
//
// The names and numbers are the interface's own, so this header cannot share a translation unit with
// the C library's socket headers (AF_INET, SOL_SOCKET, sockaddr_in ... are defined there too). The
// entries whose names the C library also uses carry the prefix ws_ in C++; the module "winsock.dll"
// exports all of them under their Winsock names, and the system binds them by name:
//
//   entry                   C++ function            function-pointer type
//   recv                    ws_recv                 RECVPROC
//   WSAStartup              WSAStartup              WSASTARTUPPROC
//   send                    ws_send                 SENDPROC
//   socket                  ws_socket               SOCKETPROC
//   ioctlsocket             ioctlsocket             IOCTLSOCKETPROC
//   getsockopt              ws_getsockopt           GETSOCKOPTPROC
//   setsockopt              ws_setsockopt           SETSOCKOPTPROC
//   WSACleanup              WSACleanup              WSACLEANUPPROC
//   gethostbyname           ws_gethostbyname        GETHOSTBYNAMEPROC
//   gethostbyaddr           ws_gethostbyaddr        GETHOSTBYADDRPROC
//   getservbyname           ws_getservbyname        GETSERVBYNAMEPROC
//   htons                   ws_htons                HTONSPROC
//   connect                 ws_connect              CONNECTPROC
//   closesocket             closesocket             CLOSESOCKETPROC
//   WSACancelAsyncRequest   WSACancelAsyncRequest   WSACANCELASYNCREQUESTPROC
//   inet_addr               ws_inet_addr            INETADDRPROC
//   WSAAsyncGetHostByName   WSAAsyncGetHostByName   WSAASYNCGETHOSTBYNAMEPROC
//   WSAAsyncGetHostByAddr   WSAAsyncGetHostByAddr   WSAASYNCGETHOSTBYADDRPROC
//   WSAAsyncGetServByName   WSAAsyncGetServByName   WSAASYNCGETSERVBYNAMEPROC
//   WSAAsyncSelect          WSAAsyncSelect          WSAASYNCSELECTPROC
//   WSAGetLastError         WSAGetLastError         WSAGETLASTERRORPROC
//   bind                    ws_bind                 BINDPROC
//   listen                  ws_listen               LISTENPROC
//   getsockname             ws_getsockname          GETSOCKNAMEPROC
//   accept                  ws_accept               ACCEPTPROC
//   shutdown                ws_shutdown             SHUTDOWNPROC
//
// Entry names match without regard to case (GetProcAddress), so "WSACancelASyncRequest" finds
// WSACancelAsyncRequest.
//
// Every call except the byte-order helpers and inet_addr fails with WSANOTINITIALISED outside
// WSAStartup ... WSACleanup. Failed calls return SOCKET_ERROR (or INVALID_SOCKET, a null pointer, a
// zero task handle) and leave their code for WSAGetLastError; successful calls leave it alone.
// Everything except the lookup thread's work runs on the program's one thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

// Socket handles come from a table and are never 0, even when descriptor 0 is free, nor reused
// within a run: a closed handle stays unknown (WSAENOTSOCK) instead of reaching a newer socket.
using SOCKET = uintptr_t;
constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;
// Asynchronous task handles: non-zero 16-bit values, the wParam of the reply.
using HANDLE = uintptr_t;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr LONG FIONBIO = static_cast<LONG>(0x8004667Eu);
// An extension: the bytes sent on a connection that the peer has not yet taken (acknowledged), so
// that progress can follow the peer rather than the socket's buffer.
constexpr LONG SIO_UNSENT_BYTES = 0x40047001;

// Addresses as numbers in host order; sin_addr.s_addr holds them in network order.
constexpr DWORD INADDR_ANY = 0x00000000;
constexpr DWORD INADDR_LOOPBACK = 0x7F000001;
constexpr DWORD INADDR_NONE = 0xFFFFFFFF;

struct in_addr {
    DWORD s_addr;  // network order
};

struct sockaddr {
    WORD sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    WORD sin_port;  // network order
    in_addr sin_addr;
    char sin_zero[8];
};
static_assert(sizeof(sockaddr) == 16 && sizeof(sockaddr_in) == 16, "the interface's 16-byte addresses");

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;    // AF_INET
    short h_length;      // 4
    char** h_addr_list;  // null-terminated; each points at 4 bytes in network order
};

struct servent {
    char* s_name;
    char** s_aliases;
    short s_port;  // network order
    char* s_proto;
};

// The buffer size that always holds a host entry from this layer.
constexpr int MAXGETHOSTSTRUCT = 1024;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};

// Events of WSAAsyncSelect. A notification has wParam = the socket and lParam =
// WSAMAKESELECTREPLY(event, error); a lookup reply has wParam = the task handle and lParam =
// WSAMAKEASYNCREPLY(buffer length, error).
constexpr LONG FD_READ = 0x01;
constexpr LONG FD_WRITE = 0x02;
constexpr LONG FD_OOB = 0x04;
constexpr LONG FD_ACCEPT = 0x08;
constexpr LONG FD_CONNECT = 0x10;
constexpr LONG FD_CLOSE = 0x20;

constexpr LPARAM WSAMAKESELECTREPLY(unsigned event, unsigned error) {
    return MAKELPARAM(event, error);
}
constexpr LPARAM WSAMAKEASYNCREPLY(unsigned length, unsigned error) {
    return MAKELPARAM(length, error);
}
constexpr WORD WSAGETSELECTEVENT(LPARAM lParam) {
    return LOWORD(static_cast<uintptr_t>(lParam));
}
constexpr WORD WSAGETSELECTERROR(LPARAM lParam) {
    return HIWORD(static_cast<uintptr_t>(lParam));
}
constexpr WORD WSAGETASYNCBUFLEN(LPARAM lParam) {
    return LOWORD(static_cast<uintptr_t>(lParam));
}
constexpr WORD WSAGETASYNCERROR(LPARAM lParam) {
    return HIWORD(static_cast<uintptr_t>(lParam));
}

// Error codes.
constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// Start and end. WSAStartup returns its error instead of setting it: 0, WSAVERNOTSUPPORTED for a
// version below 1.1, WSAEFAULT without a record. Any version from 1.1 up is answered with 1.1.
// Calls nest; the last WSACleanup closes every socket left open and drops pending lookups.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

// Sockets: AF_INET, SOCK_STREAM, protocol 0 or IPPROTO_TCP; they start blocking.
SOCKET ws_socket(int family, int type, int protocol);
// Addresses are sockaddr_in of AF_INET, length at least 16.
int ws_bind(SOCKET s, const sockaddr* address, int length);
int ws_listen(SOCKET s, int backlog);
// -1 with WSAEWOULDBLOCK while no connection waits on a non-blocking socket. The new socket takes
// over the listening socket's blocking mode and selection. `address` may be null.
SOCKET ws_accept(SOCKET s, sockaddr* address, int* length);
// On a non-blocking socket -1 with WSAEWOULDBLOCK while the connection is being made; its end is
// reported as FD_CONNECT.
int ws_connect(SOCKET s, const sockaddr* address, int length);
int ws_getsockname(SOCKET s, sockaddr* address, int* length);
// FIONBIO with a non-zero value makes the socket non-blocking; zero makes it blocking again, which a
// socket with a selection refuses (WSAEINVAL). SIO_UNSENT_BYTES puts its count in `argument`.
int ioctlsocket(SOCKET s, LONG command, DWORD* argument);
// SOL_SOCKET with SO_RCVBUF or SO_SNDBUF. A length of 2 carries a 16-bit value, as the interface's
// 16-bit int: a size above 32767 reads as 32767 there. A length of 4 or more carries 32 bits.
int ws_getsockopt(SOCKET s, int level, int option, char* value, int* length);
int ws_setsockopt(SOCKET s, int level, int option, const char* value, int length);
// Flags must be 0. send never raises SIGPIPE; after a reset both report WSAECONNRESET.
int ws_send(SOCKET s, const char* buffer, int length, int flags);
int ws_recv(SOCKET s, char* buffer, int length, int flags);  // 0 when the peer has closed
int closesocket(SOCKET s);
// SD_SEND only: the peer reads the end of the stream after all that was sent, under TLS after the
// session's close_notify. -1 with WSAEWOULDBLOCK while TLS has no room for its close_notify yet:
// call again.
constexpr int SD_SEND = 1;
int ws_shutdown(SOCKET s, int how);
// Not of the interface: the tick count (GetTickCount) when a byte last moved on any socket, or a
// connection was last made or accepted; 0 before the first. A program whose every socket serves
// one transfer learns from it how long that transfer has stalled.
DWORD socket_activity_tick();

// Notifications. Makes the socket non-blocking and replaces any earlier selection; events 0 stops
// notifications. Each event is posted once and then waits to be re-enabled, as in Winsock 1.1:
// FD_READ by the next recv (posted again while data remain), FD_WRITE after the connection is made
// or accepted, on selection of a connected socket that can take data, and after a send that failed
// with WSAEWOULDBLOCK once there is room; FD_ACCEPT by the next accept; FD_CONNECT once, the error
// in the high word; FD_CLOSE once, when the peer has closed or reset the connection and no data is
// left to read (the error is WSAECONNRESET after a reset). A send waiting for room is not left
// waiting by a reset: its FD_WRITE comes with the error. Selecting again re-enables every event.
// FD_OOB is accepted and never posted: urgent data is not used.
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, LONG events);

// Byte order, and dotted addresses ("a.b.c.d"; also the shorter BSD forms). INADDR_NONE for text
// that is no address, in network order otherwise.
WORD ws_htons(WORD value);
WORD ws_ntohs(WORD value);
DWORD ws_htonl(DWORD value);
DWORD ws_ntohl(DWORD value);
DWORD ws_inet_addr(const char* text);

// Lookups, IPv4 only. A dotted address resolves to itself without asking anyone. The blocking forms
// return an entry that stays valid until the next blocking lookup. The asynchronous forms return a
// task handle and post one reply to `window` with `message`: the entry is laid out in `buffer` (the
// pointers point into it) when it fits; otherwise WSAENOBUFS with the needed length in the low word.
// The buffer must stay valid until the reply or WSACancelAsyncRequest, and be aligned for pointers
// (WSAEFAULT otherwise). Replies come from one lookup thread, in the order the lookups were asked.
hostent* ws_gethostbyname(const char* name);
hostent* ws_gethostbyaddr(const char* address, int length, int type);  // 4 bytes, AF_INET
servent* ws_getservbyname(const char* name, const char* protocol);     // protocol null: any
HANDLE WSAAsyncGetHostByName(HWND window, UINT message, const char* name, char* buffer, int length);
HANDLE WSAAsyncGetHostByAddr(HWND window, UINT message, const char* address, int addressLength, int type,
                             char* buffer, int length);
HANDLE WSAAsyncGetServByName(HWND window, UINT message, const char* name, const char* protocol, char* buffer,
                             int length);
// No reply ever arrives for a cancelled task. WSAEINVAL for a task that is unknown or has answered.
int WSACancelAsyncRequest(HANDLE task);

using RECVPROC = int (*)(SOCKET, char*, int, int);
using WSASTARTUPPROC = int (*)(WORD, WSADATA*);
using SENDPROC = int (*)(SOCKET, const char*, int, int);
using SOCKETPROC = SOCKET (*)(int, int, int);
using IOCTLSOCKETPROC = int (*)(SOCKET, LONG, DWORD*);
using GETSOCKOPTPROC = int (*)(SOCKET, int, int, char*, int*);
using SETSOCKOPTPROC = int (*)(SOCKET, int, int, const char*, int);
using WSACLEANUPPROC = int (*)();
using GETHOSTBYNAMEPROC = hostent* (*)(const char*);
using GETHOSTBYADDRPROC = hostent* (*)(const char*, int, int);
using GETSERVBYNAMEPROC = servent* (*)(const char*, const char*);
using HTONSPROC = WORD (*)(WORD);
using CONNECTPROC = int (*)(SOCKET, const sockaddr*, int);
using CLOSESOCKETPROC = int (*)(SOCKET);
using WSACANCELASYNCREQUESTPROC = int (*)(HANDLE);
using INETADDRPROC = DWORD (*)(const char*);
using WSAASYNCGETHOSTBYNAMEPROC = HANDLE (*)(HWND, UINT, const char*, char*, int);
using WSAASYNCGETHOSTBYADDRPROC = HANDLE (*)(HWND, UINT, const char*, int, int, char*, int);
using WSAASYNCGETSERVBYNAMEPROC = HANDLE (*)(HWND, UINT, const char*, const char*, char*, int);
using WSAASYNCSELECTPROC = int (*)(SOCKET, HWND, UINT, LONG);
using WSAGETLASTERRORPROC = int (*)();
using BINDPROC = int (*)(SOCKET, const sockaddr*, int);
using LISTENPROC = int (*)(SOCKET, int);
using GETSOCKNAMEPROC = int (*)(SOCKET, sockaddr*, int*);
using ACCEPTPROC = SOCKET (*)(SOCKET, sockaddr*, int*);
using SHUTDOWNPROC = int (*)(SOCKET, int);

// Hooks for tests. The resolver table maps host names (matched without regard to case) to their
// addresses, as numbers in host order (INADDR_LOOPBACK); while it is installed no lookup asks the
// system resolver, and a name that is not in it is WSAHOST_NOT_FOUND. Lookups already asked keep
// the table they were asked with.
void winsock_set_test_resolver(std::map<std::string, std::vector<uint32_t>> table);
void winsock_clear_test_resolver();
// While held, the lookup thread starts no query, so that a test can cancel one before it is answered.
void winsock_hold_lookups_for_test(bool hold);
int winsock_open_sockets();
