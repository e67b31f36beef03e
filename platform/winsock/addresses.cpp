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
