// The socket library, bound at run time: every entry the program may call, looked up by name.
#pragma once

#include "platform/winsock/extensions.h"

struct SocketApi {
    HINSTANCE library = nullptr;
    RECVPROC recv = nullptr;
    WSASTARTUPPROC WSAStartup = nullptr;
    SENDPROC send = nullptr;
    SOCKETPROC socket = nullptr;
    IOCTLSOCKETPROC ioctlsocket = nullptr;
    GETSOCKOPTPROC getsockopt = nullptr;
    SETSOCKOPTPROC setsockopt = nullptr;
    WSACLEANUPPROC WSACleanup = nullptr;
    GETHOSTBYNAMEPROC gethostbyname = nullptr;
    GETHOSTBYADDRPROC gethostbyaddr = nullptr;
    GETSERVBYNAMEPROC getservbyname = nullptr;
    HTONSPROC htons = nullptr;
    CONNECTPROC connect = nullptr;
    CLOSESOCKETPROC closesocket = nullptr;
    WSACANCELASYNCREQUESTPROC WSACancelAsyncRequest = nullptr;
    INETADDRPROC inet_addr = nullptr;
    WSAASYNCGETHOSTBYNAMEPROC WSAAsyncGetHostByName = nullptr;
    WSAASYNCGETHOSTBYADDRPROC WSAAsyncGetHostByAddr = nullptr;
    WSAASYNCGETSERVBYNAMEPROC WSAAsyncGetServByName = nullptr;
    WSAASYNCSELECTPROC WSAAsyncSelect = nullptr;
    WSAGETLASTERRORPROC WSAGetLastError = nullptr;
    BINDPROC bind = nullptr;
    LISTENPROC listen = nullptr;
    GETSOCKNAMEPROC getsockname = nullptr;
    ACCEPTPROC accept = nullptr;
    SHUTDOWNPROC shutdown = nullptr;
    // The platform's extensions: IPv6 and TLS.
    WSATEXTTOADDRESSPROC WSATextToAddress = nullptr;
    WSAADDRESSTOTEXTPROC WSAAddressToText = nullptr;
    WSAASYNCGETHOSTADDRESSESPROC WSAAsyncGetHostAddresses = nullptr;
    WSACONNECTADDRESSESPROC WSAConnectAddresses = nullptr;
    WSABINDADDRESSPROC WSABindAddress = nullptr;
    WSAGETLOCALADDRESSPROC WSAGetLocalAddress = nullptr;
    WSAGETPEERADDRESSPROC WSAGetPeerAddress = nullptr;
    WSASTARTTLSPROC WSAStartTls = nullptr;
    WSAGETTLSFAILUREPROC WSAGetTlsFailure = nullptr;
    WSASTARTTLSRESUMINGPROC WSAStartTlsResuming = nullptr;
    WSAGETTLSPEERPROC WSAGetTlsPeer = nullptr;
    WSATRUSTTLSPEERPROC WSATrustTlsPeer = nullptr;
};

extern SocketApi socketApi;

// 0, or -1 after the message that says what is missing.
int LoadSocketLibrary();
// At shutdown: WSACleanup and the library freed, when it was bound.
void ReleaseSocketLibrary();
