// The platform's own extensions of the socket layer, beyond Winsock 1.1: addresses of either family
// (IPv6 and IPv4), lookups that answer both, a connect that tries a list of addresses in order, and
// TLS asked for per socket. The Winsock 1.1 names keep their IPv4 meaning: hostent, sockaddr_in,
// connect, bind and getsockname know nothing of IPv6, and getsockname on an IPv6 socket fails with
// WSAEAFNOSUPPORT (as accept leaves the family AF_INET6 and nothing else in its address).
//
// The module "winsock.dll" exports these under the names below as well.
#pragma once

#include "platform/winsock/winsock.h"

constexpr int AF_INET6 = 23;

// An address of either family with its port: bytes[0..3] for AF_INET, bytes[0..15] for AF_INET6.
struct NETADDRESS {
    WORD family;  // AF_INET or AF_INET6
    WORD port;    // network order
    BYTE bytes[16];
};

// Longest text of an address, with its terminating NUL: "ffff:ffff:ffff:ffff:ffff:ffff:1.2.3.4".
constexpr int MAXADDRESSTEXT = 46;

// Numeric text to an address with port 0: dotted IPv4 ("a.b.c.d" only) or IPv6 without brackets.
// SOCKET_ERROR with WSAEINVAL for anything else. Needs no WSAStartup.
int WSATextToAddress(const char* text, NETADDRESS* address);
// The address without its port: dotted for IPv4, the shortest form for IPv6 ("::1"). The length
// written without the NUL, or SOCKET_ERROR with WSAEFAULT (short buffer) or WSAEAFNOSUPPORT.
int WSAAddressToText(const NETADDRESS* address, char* text, int length);

// Looks `name` up on the lookup thread and posts one reply to `window` with `message`: wParam the
// task handle, lParam WSAMAKEASYNCREPLY(addresses written, error). Up to `count` addresses go to
// `list`, in the order the system's resolver ranks them, IPv6 and IPv4 alike, each once, ports 0.
// Numeric text of either family answers itself. The test resolver table, when installed, answers
// instead of the system (its IPv4 entries, and those given as text). WSACancelAsyncRequest cancels
// it like any lookup; `list` must stay valid until the reply or the cancel.
HANDLE WSAAsyncGetHostAddresses(HWND window, UINT message, const char* name, NETADDRESS* list, int count);

// connect for a list of addresses (with their ports), tried in order until one accepts; the socket
// takes the family of the address it tries (a fresh descriptor when the family changes, so options
// set before are not carried across). On a non-blocking socket: SOCKET_ERROR with WSAEWOULDBLOCK,
// then one FD_CONNECT, with no error once an address has accepted or with the last address's error
// when none did. On a blocking socket the same, but before returning.
int WSAConnectAddresses(SOCKET s, const NETADDRESS* list, int count);
// bind with an address of either family, on a socket not yet connected or listening.
int WSABindAddress(SOCKET s, const NETADDRESS* local);
int WSAGetLocalAddress(SOCKET s, NETADDRESS* address);
int WSAGetPeerAddress(SOCKET s, NETADDRESS* address);

// TLS over the socket, with the peer's certificate verified against the system's trust store
// (SSL_CERT_FILE and SSL_CERT_DIR honoured) for `hostName` (a name, which goes by SNI too, or a
// numeric address), TLS 1.2 or newer. Asked for before the connect or on a connected socket; either
// way FD_CONNECT comes once the handshake is over, with no error or with WSAECERTIFICATE (the
// certificate did not verify) or WSAESECURECONNECTION (any other failure of the handshake), and only
// then FD_WRITE. A blocking socket shakes hands before the call returns (0 or SOCKET_ERROR with one
// of those codes). Afterwards send and recv carry plain bytes through TLS, and FD_READ comes for
// bytes that TLS holds already decrypted as well as for those on the wire.
constexpr int WSAECERTIFICATE = 12001;
constexpr int WSAESECURECONNECTION = 12002;
// recv, and FD_CLOSE, when the peer ended the TLS stream without its closing alert (close_notify):
// the bytes before are all there, but the stream may have been cut short, which a length can tell.
// A close with the alert reads as a clean end (0).
constexpr int WSAETLSCUT = 12003;
int WSAStartTls(SOCKET s, const char* hostName);
// WSAStartTls offering the TLS session of `sessionOf`, whose handshake is over, for the server to
// resume: an FTP data connection, whose server may refuse one that does not. Accepted sockets start
// TLS as clients too. WSAEINVAL when `sessionOf` has no established session.
int WSAStartTlsResuming(SOCKET s, const char* hostName, SOCKET sessionOf);
// Why the handshake failed, as the user is shown it ("Certificate not trusted: certificate has
// expired"); the length written, 0 when nothing failed.
int WSAGetTlsFailure(SOCKET s, char* text, int length);

// A certificate that the store rejects for its issuer alone (unknown, or the certificate signed
// itself), with nothing else wrong (its dates, its name), ends the handshake with FD_CONNECT and
// WSAECERTIFICATE as any other, but the socket stays, waiting for the application: WSAGetTlsPeer
// tells about the certificate, and WSATrustTlsPeer trusts it, after which a second FD_CONNECT comes
// without error and the socket is used as any other (a blocking one is ready on return). A data
// connection resuming such a socket's session (WSAStartTlsResuming) trusts the same certificate.
// Either gives WSAEINVAL for any other socket.
struct TLSPEERINFO {
    char fingerprint[65];  // SHA-256 of the certificate, lower-case hexadecimal
    char subject[256];     // "/CN=ftp.example.org"
    char reason[128];      // the store's: "self-signed certificate"
};
int WSAGetTlsPeer(SOCKET s, TLSPEERINFO* info);
int WSATrustTlsPeer(SOCKET s);

using WSATEXTTOADDRESSPROC = int (*)(const char*, NETADDRESS*);
using WSAADDRESSTOTEXTPROC = int (*)(const NETADDRESS*, char*, int);
using WSAASYNCGETHOSTADDRESSESPROC = HANDLE (*)(HWND, UINT, const char*, NETADDRESS*, int);
using WSACONNECTADDRESSESPROC = int (*)(SOCKET, const NETADDRESS*, int);
using WSABINDADDRESSPROC = int (*)(SOCKET, const NETADDRESS*);
using WSAGETLOCALADDRESSPROC = int (*)(SOCKET, NETADDRESS*);
using WSAGETPEERADDRESSPROC = int (*)(SOCKET, NETADDRESS*);
using WSASTARTTLSPROC = int (*)(SOCKET, const char*);
using WSASTARTTLSRESUMINGPROC = int (*)(SOCKET, const char*, SOCKET);
using WSAGETTLSPEERPROC = int (*)(SOCKET, TLSPEERINFO*);
using WSATRUSTTLSPEERPROC = int (*)(SOCKET);
using WSAGETTLSFAILUREPROC = int (*)(SOCKET, char*, int);

// For tests: the resolver table with addresses of either family given as numeric text; it replaces
// any table installed before, as winsock_set_test_resolver does.
void winsock_set_test_resolver_addresses(std::map<std::string, std::vector<std::string>> table);
