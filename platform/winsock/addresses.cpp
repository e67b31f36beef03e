/*
 * Checks the callers' address structures and copies them field by field to and from the plain
 * endpoints that the BSD side takes. Addresses and ports stay in network order all the way, so
 * nothing here swaps bytes. The sockaddr functions work on a local copy through memcpy, so the
 * caller's pointer needs no particular alignment. When an error code is returned, the outputs are
 * left untouched.
 */
#include "platform/winsock/addresses.h"

#include <cstring>

int endpoint_from_address(const sockaddr* address, int length, Ipv4Endpoint* endpoint) {
    if (address == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) {
        return WSAEFAULT;
    }
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    if (in.sin_family != AF_INET) {
        return WSAEAFNOSUPPORT;
    }
    *endpoint = Ipv4Endpoint{in.sin_addr.s_addr, in.sin_port};
    return 0;
}

int address_from_endpoint(Ipv4Endpoint endpoint, sockaddr* address, int* length) {
    if (address == nullptr || length == nullptr || *length < static_cast<int>(sizeof(sockaddr_in))) {
        return WSAEFAULT;
    }
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = endpoint.port;
    in.sin_addr.s_addr = endpoint.address;
    std::memcpy(address, &in, sizeof in);
    *length = sizeof in;
    return 0;
}

int endpoint_from_net_address(const NETADDRESS* address, IpEndpoint* endpoint) {
    if (address == nullptr) {
        return WSAEFAULT;
    }
    if (address->family != AF_INET && address->family != AF_INET6) {
        return WSAEAFNOSUPPORT;
    }
    IpEndpoint converted;
    // The family crosses as a bool because AF_INET6 is 23 in this interface and a different number
    // in the C library.
    converted.ipv6 = address->family == AF_INET6;
    converted.port = address->port;
    std::memcpy(converted.address, address->bytes, converted.ipv6 ? 16 : 4);
    *endpoint = converted;
    return 0;
}

NETADDRESS net_address_from_endpoint(const IpEndpoint& endpoint) {
    NETADDRESS address{};
    address.family = static_cast<WORD>(endpoint.ipv6 ? AF_INET6 : AF_INET);
    address.port = endpoint.port;
    std::memcpy(address.bytes, endpoint.address, endpoint.ipv6 ? 16 : 4);
    return address;
}
