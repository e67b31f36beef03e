// Conversion between the interface's 16-byte addresses and the endpoints of the BSD side.
#pragma once

#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/extensions.h"

// 0, or WSAEFAULT for a missing or short address and WSAEAFNOSUPPORT for a family other than AF_INET.
int endpoint_from_address(const sockaddr* address, int length, Ipv4Endpoint* endpoint);
// 0, or WSAEFAULT when `length` cannot hold an address; the length becomes 16.
int address_from_endpoint(Ipv4Endpoint endpoint, sockaddr* address, int* length);

// The same for the extension's addresses of either family: WSAEFAULT for a null address,
// WSAEAFNOSUPPORT for a family other than AF_INET and AF_INET6.
int endpoint_from_net_address(const NETADDRESS* address, IpEndpoint* endpoint);
NETADDRESS net_address_from_endpoint(const IpEndpoint& endpoint);
