// EPSV and EPRT: the data-connection commands for addresses that PASV and PORT cannot carry.
#pragma once

#include <cstdint>
#include <string>

// The port of a 229 reply's "(|||port|)" (any one delimiter in place of '|'), or 0.
uint16_t ExtendedPassiveReplyPort(const std::string& text);

// "EPRT |2|::1|2121|" with CR LF, for the address as numeric text.
std::string ExtendedPortCommand(const std::string& addressText, bool ipv6, uint16_t port);
