// Byte order and dotted addresses; they need no WSAStartup.
#include <bit>

#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/winsock.h"

namespace {

constexpr bool littleEndian = std::endian::native == std::endian::little;

}  // namespace

WORD ws_htons(WORD value) {
    // The shift works on an int, and the cast drops the surplus: 0x1234 gives 0x123412, cut to
    // 0x3412.
    return littleEndian ? static_cast<WORD>((value << 8) | (value >> 8)) : value;
}

WORD ws_ntohs(WORD value) {
    return ws_htons(value);
}

DWORD ws_htonl(DWORD value) {
    if (!littleEndian) {
        return value;
    }
    // 0x11223344 becomes 0x44000000, 0x330000, 0x2200 and 0x11, joined to 0x44332211. Swapping
    // twice restores the value, so ws_ntohl can reuse this.
    return (value << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
}

DWORD ws_ntohl(DWORD value) {
    return ws_htonl(value);
}

DWORD ws_inet_addr(const char* text) {
    return text != nullptr ? bsd_inet_addr(text) : INADDR_NONE;
}
