// The only file of the socket layer that includes the C library's name-service header.
#include "platform/winsock/bsd_resolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace {

// Serves getaddrinfo and getnameinfo, which share these codes. EAI_NODATA and EAI_ADDRFAMILY mean
// that the name is known but has no address of the kind asked for, which is kept apart from an
// unknown name.
LookupStatus status_of(int error) {
    switch (error) {
        case 0:
            return LookupStatus::found;
        case EAI_NONAME:
            return LookupStatus::not_found;
        case EAI_AGAIN:
            return LookupStatus::try_again;
        case EAI_NODATA:
        case EAI_ADDRFAMILY:
            return LookupStatus::no_data;
        default:
            return LookupStatus::failed;
    }
}

}  // namespace

// Addresses are appended and the vector is not cleared, so the caller passes an empty one; the
// final check for emptiness relies on that.
LookupStatus bsd_resolve_name(const std::string& name, std::string* canonicalName,
                              std::vector<uint32_t>* addresses) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver would return each address several times, once for each
    // type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0) {
        // A failed getaddrinfo hands out no list, so there is nothing to free on this path.
        return status_of(error);
    }
    *canonicalName = found->ai_canonname != nullptr ? found->ai_canonname : name;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        // The cast holds because the hints restrict the answer to AF_INET.
        const uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        if (std::find(addresses->begin(), addresses->end(), address) == addresses->end()) {
            addresses->push_back(address);
        }
    }
    ::freeaddrinfo(found);
    return addresses->empty() ? LookupStatus::no_data : LookupStatus::found;
}

// Differs from bsd_resolve_name in asking for both families and in keeping repeated addresses. As
// there, the vector should come in empty.
LookupStatus bsd_resolve_addresses(const std::string& name, std::vector<IpEndpoint>* addresses) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0) {
        return status_of(error);
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        // The defaults give port 0, the IPv4 family and zeros, so an IPv4 address fills bytes 0 to
        // 3 and leaves the other twelve at zero.
        IpEndpoint address;
        if (entry->ai_family == AF_INET6) {
            address.ipv6 = true;
            std::memcpy(address.address, &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr,
                        16);
        } else if (entry->ai_family == AF_INET) {
            std::memcpy(address.address, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, 4);
        } else {
            continue;
        }
        addresses->push_back(address);
    }
    ::freeaddrinfo(found);
    return addresses->empty() ? LookupStatus::no_data : LookupStatus::found;
}

LookupStatus bsd_resolve_address(uint32_t address, std::string* name) {
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_addr.s_addr = address;
    char host[NI_MAXHOST];
    // NI_NAMEREQD makes an address without a name fail; without the flag the call would succeed
    // with the numeric text as the "name". `name` is written only on success.
    const int error = ::getnameinfo(reinterpret_cast<const sockaddr*>(&native), sizeof native, host,
                                    sizeof host, nullptr, 0, NI_NAMEREQD);
    if (error == 0) {
        *name = host;
    }
    return status_of(error);
}

LookupStatus bsd_find_service(const std::string& name, const std::string& protocol, std::string* officialName,
                              uint16_t* port, std::string* officialProtocol) {
    servent entry;
    servent* found = nullptr;
    // The entry's strings point into this local array, so they are copied into the caller's
    // strings before the return. s_port already holds the port in network order, and narrowing it
    // to 16 bits keeps that order.
    char strings[1024];
    ::getservbyname_r(name.c_str(), protocol.empty() ? nullptr : protocol.c_str(), &entry, strings,
                      sizeof strings, &found);
    // `found` is null both when no service matches and when the call itself fails, so either case
    // ends as no_data.
    if (found == nullptr) {
        return LookupStatus::no_data;
    }
    *officialName = found->s_name;
    *port = static_cast<uint16_t>(found->s_port);
    *officialProtocol = found->s_proto;
    return LookupStatus::found;
}
