// What a lookup answers, worked out from the query alone so that the lookup thread can run it: a
// dotted address answers itself, and the tests' table stands in for the system resolver.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/winsock/bsd_sockets.h"

struct HostAnswer {
    std::string name;
    std::vector<uint32_t> addresses;  // network order
};

struct ServiceAnswer {
    std::string name;
    uint16_t port;  // network order
    std::string protocol;
};

// The addresses of either family that a name has, ports 0.
struct AddressListAnswer {
    std::vector<IpEndpoint> addresses;
};

struct LookupResult {
    int error = 0;  // a WSA code; 0 when the entry was found
    std::variant<HostAnswer, ServiceAnswer, AddressListAnswer> entry;
};

// Names in lower case.
using ResolverTable = std::map<std::string, std::vector<IpEndpoint>>;
// The table the tests installed, if any. Program thread.
const std::optional<ResolverTable>& test_resolver();

LookupResult answer_host_name(const std::string& name, const std::optional<ResolverTable>& table);
LookupResult answer_host_address(uint32_t address, const std::optional<ResolverTable>& table);
LookupResult answer_host_addresses(const std::string& name, const std::optional<ResolverTable>& table);
LookupResult answer_service(const std::string& name, const std::string& protocol);

// Lays the entry out as hostent or servent with its pointers into `buffer`, when it fits; returns
// the bytes it needs either way. The buffer must be aligned for pointers.
int layout_lookup_result(const LookupResult& result, char* buffer, int length);
// Writes up to `count` addresses of the answer to `list`, a NETADDRESS array; returns how many.
int write_address_list(const AddressListAnswer& answer, void* list, int count);

// Forgets every lookup still pending: none of them will reply.
void drop_pending_lookups();
