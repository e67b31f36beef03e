// The C library's name service behind the lookups, in plain types (see bsd_sockets.h). Safe to call
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsock/bsd_sockets.h"

enum class LookupStatus { found, not_found, try_again, failed, no_data };

// IPv4 addresses in network order, each once; the canonical name when the resolver gives one.
LookupStatus bsd_resolve_name(const std::string& name, std::string* canonicalName,
                              std::vector<uint32_t>* addresses);
// Both families, in the resolver's order of preference; ports 0.
LookupStatus bsd_resolve_addresses(const std::string& name, std::vector<IpEndpoint>* addresses);
LookupStatus bsd_resolve_address(uint32_t address, std::string* name);
// An empty protocol matches any. The port in network order.
LookupStatus bsd_find_service(const std::string& name, const std::string& protocol, std::string* officialName,
                              uint16_t* port, std::string* officialProtocol);
