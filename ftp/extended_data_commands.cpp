#include "ftp/extended_data_commands.h"

namespace {

constexpr unsigned HIGHEST_PORT = 65535;

bool is_delimiter(char c) {
    return c >= 33 && c <= 126;
}

}  // namespace

uint16_t ExtendedPassiveReplyPort(const std::string& text) {
    const size_t open = text.find('(');
    if (open == std::string::npos || open + 4 >= text.size()) {
        return 0;
    }
    const char delimiter = text[open + 1];
    if (!is_delimiter(delimiter) || text[open + 2] != delimiter || text[open + 3] != delimiter) {
        return 0;
    }
    unsigned port = 0;
    size_t i = open + 4;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        port = port * 10 + static_cast<unsigned>(text[i] - '0');
        if (port > HIGHEST_PORT) {
            return 0;
        }
    }
    const bool closed = i + 1 < text.size() && text[i] == delimiter && text[i + 1] == ')';
    return closed && i > open + 4 ? static_cast<uint16_t>(port) : 0;
}

std::string ExtendedPortCommand(const std::string& addressText, bool ipv6, uint16_t port) {
    return std::string("EPRT |") + (ipv6 ? "2" : "1") + "|" + addressText + "|" + std::to_string(port) +
           "|\r\n";
}
