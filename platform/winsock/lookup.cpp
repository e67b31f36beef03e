/*
 * Turns host and service queries into a LookupResult, holding either an entry or a WSA error code.
 * Host queries by name try the cheapest source first: a length check, then the text read as a
 * numeric address, then the table passed in or, without one, the system resolver. Queries by
 * address start at the table. The table is a parameter, so the answer functions never touch the
 * installed one, which the set and clear functions replace as a whole. Its keys are lowered on
 * entry, and name queries are lowered to match.
 */
#include "platform/winsock/lookup.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/letter_case.h"
#include "platform/winsock/bsd_resolver.h"
#include "platform/winsock/winsock.h"

namespace {

// Longer than any host name can be; with at most this many addresses an entry always fits
// MAXGETHOSTSTRUCT and its length the low word of a reply.
constexpr size_t MAX_NAME_LENGTH = 255;
// With 8-byte pointers, 35 addresses need 36 list slots (288 bytes) and 140 bytes of address data;
// the longest name adds 256 with its terminator.
constexpr size_t MAX_ADDRESSES = 35;

struct StatusError {
    LookupStatus status;
    int wsaError;
};

constexpr StatusError statusErrors[] = {
    {LookupStatus::found, 0},
    {LookupStatus::not_found, WSAHOST_NOT_FOUND},
    {LookupStatus::try_again, WSATRY_AGAIN},
    {LookupStatus::failed, WSANO_RECOVERY},
    {LookupStatus::no_data, WSANO_DATA},
};

int error_of(LookupStatus status) {
    for (const StatusError& pair : statusErrors) {
        if (pair.status == status) {
            return pair.wsaError;
        }
    }
    // A status without a row is reported like a failed lookup.
    return WSANO_RECOVERY;
}

// The entry is an empty HostAnswer whatever was asked for, so callers must look at the error
// before they read the entry.
LookupResult failure(int wsaError) {
    return LookupResult{wsaError, HostAnswer{}};
}

// The last check on every host entry. No addresses means the name exists but has no IPv4 data. The
// name is measured again because it may come from the resolver or a table key, not from the
// checked query.
LookupResult host_found(const std::string& name, std::vector<uint32_t> addresses) {
    if (addresses.empty()) {
        return failure(WSANO_DATA);
    }
    if (name.size() > MAX_NAME_LENGTH) {
        return failure(WSANO_RECOVERY);
    }
    // Only ever shortens: 40 addresses become the first 35, while 3 stay 3.
    addresses.resize(std::min(addresses.size(), MAX_ADDRESSES));
    return LookupResult{0, HostAnswer{name, std::move(addresses)}};
}

// The IPv4 entries of a table's addresses, in network order.
std::vector<uint32_t> ipv4_of(const std::vector<IpEndpoint>& addresses) {
    std::vector<uint32_t> converted;
    for (const IpEndpoint& address : addresses) {
        if (!address.ipv6) {
            uint32_t value;
            // The bytes are copied as they lie, so network order is kept without a swap.
            std::memcpy(&value, address.address, sizeof value);
            converted.push_back(value);
        }
    }
    return converted;
}

// 0x7F000001 is stored as the bytes 7F 00 00 01, which is 127.0.0.1.
IpEndpoint ipv4_endpoint(uint32_t hostOrder) {
    IpEndpoint endpoint;
    const uint32_t value = ws_htonl(hostOrder);
    std::memcpy(endpoint.address, &value, sizeof value);
    return endpoint;
}

// Keeps the first of each address and the order they came in: A, B, A gives A, B. Family and all
// 16 bytes are compared, ports are not. Each address is checked against those kept so far, which
// suits short lists.
std::vector<IpEndpoint> distinct(const std::vector<IpEndpoint>& addresses) {
    std::vector<IpEndpoint> kept;
    for (const IpEndpoint& address : addresses) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const IpEndpoint& other) {
            return other.ipv6 == address.ipv6 && std::memcmp(other.address, address.address, 16) == 0;
        });
        if (!seen) {
            kept.push_back(address);
        }
    }
    return kept;
}

std::optional<ResolverTable>& installed_table() {
    static std::optional<ResolverTable> table;
    return table;
}

}  // namespace

// The reference is to the live table, so a later set or clear shows through it; copy it to keep a
// stable view.
const std::optional<ResolverTable>& test_resolver() {
    return installed_table();
}

void winsock_set_test_resolver(std::map<std::string, std::vector<uint32_t>> table) {
    ResolverTable lowered;
    for (auto& [name, addresses] : table) {
        // Creates the entry even when no address follows, so the name is later answered with
        // WSANO_DATA, not WSAHOST_NOT_FOUND. Names that differ only in case share one entry and
        // their addresses add up.
        std::vector<IpEndpoint>& entry = lowered[lower_case(name)];
        for (uint32_t address : addresses) {
            entry.push_back(ipv4_endpoint(address));
        }
    }
    installed_table() = std::move(lowered);
}

void winsock_set_test_resolver_addresses(std::map<std::string, std::vector<std::string>> table) {
    ResolverTable lowered;
    for (auto& [name, addresses] : table) {
        std::vector<IpEndpoint>& entry = lowered[lower_case(name)];
        for (const std::string& text : addresses) {
            IpEndpoint address;
            // Text that doesn't parse is skipped, but its name stays in the table.
            if (bsd_parse_ip(text.c_str(), &address)) {
                entry.push_back(address);
            }
        }
    }
    installed_table() = std::move(lowered);
}

void winsock_clear_test_resolver() {
    // No table sends lookups to the system resolver; an empty table would instead make every name
    // not found.
    installed_table().reset();
}

LookupResult answer_host_name(const std::string& name, const std::optional<ResolverTable>& table) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) {
        return failure(WSAHOST_NOT_FOUND);
    }
    const DWORD numeric = ws_inet_addr(name.c_str());
    if (numeric != INADDR_NONE) {
        return host_found(name, {numeric});
    }
    if (table) {
        auto found = table->find(lower_case(name));
        // The entry carries the name as it was asked for, not the lowered key. A missing name ends
        // here and never falls through to the system resolver.
        return found != table->end() ? host_found(name, ipv4_of(found->second)) : failure(WSAHOST_NOT_FOUND);
    }
    std::string canonicalName;
    std::vector<uint32_t> addresses;
    const LookupStatus status = bsd_resolve_name(name, &canonicalName, &addresses);
    return status == LookupStatus::found ? host_found(canonicalName, addresses) : failure(error_of(status));
}

LookupResult answer_host_address(uint32_t address, const std::optional<ResolverTable>& table) {
    if (table) {
        // The table is keyed by name, so this scans it in key order, and the first name holding
        // the address wins. Both sides of the comparison are in network order. The reply lists
        // only the address asked for, even if the name has more.
        for (const auto& [name, addresses] : *table) {
            const std::vector<uint32_t> converted = ipv4_of(addresses);
            if (std::find(converted.begin(), converted.end(), address) != converted.end()) {
                return host_found(name, {address});
            }
        }
        return failure(WSAHOST_NOT_FOUND);
    }
    std::string name;
    const LookupStatus status = bsd_resolve_address(address, &name);
    return status == LookupStatus::found ? host_found(name, {address}) : failure(error_of(status));
}

LookupResult answer_host_addresses(const std::string& name, const std::optional<ResolverTable>& table) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) {
        return failure(WSAHOST_NOT_FOUND);
    }
    IpEndpoint numeric;
    if (bsd_parse_ip(name.c_str(), &numeric)) {
        return LookupResult{0, AddressListAnswer{{numeric}}};
    }
    std::vector<IpEndpoint> addresses;
    // Stands when the table lacks the name; the other paths overwrite it.
    LookupStatus status = LookupStatus::not_found;
    if (table) {
        auto found = table->find(lower_case(name));
        if (found != table->end()) {
            addresses = found->second;
            status = LookupStatus::found;
        }
    } else {
        status = bsd_resolve_addresses(name, &addresses);
    }
    // A name that is known but has no address of either family gets WSANO_DATA.
    if (status == LookupStatus::found && addresses.empty()) {
        status = LookupStatus::no_data;
    }
    return status == LookupStatus::found ? LookupResult{0, AddressListAnswer{distinct(addresses)}}
                                         : failure(error_of(status));
}

LookupResult answer_service(const std::string& name, const std::string& protocol) {
    ServiceAnswer service;
    const LookupStatus status =
        bsd_find_service(name, protocol, &service.name, &service.port, &service.protocol);
    return status == LookupStatus::found ? LookupResult{0, service} : failure(error_of(status));
}
