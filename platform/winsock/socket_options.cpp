// The socket options this layer knows: the sizes of the receive and send buffers.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/winsock/bsd_sockets.h"
#include "platform/winsock/socket_table.h"

namespace {

// Callers may pass either width, and the length they give decides which one is read or written.
constexpr int NARROW_LENGTH = 2;  // the interface's 16-bit int
constexpr int WIDE_LENGTH = 4;
constexpr int NARROW_MAXIMUM = 32767;

// The record of a socket with a buffer-size option, or nullptr after setting the error.
SocketRecord* buffer_option(SOCKET s, int level, int option, bool* receive) {
    SocketRecord* record = socket_for_handle(s);
    // A null record skips this test and is returned below, so the error for a bad handle isn't
    // replaced by WSAENOPROTOOPT.
    if (record != nullptr && (level != SOL_SOCKET || (option != SO_RCVBUF && option != SO_SNDBUF))) {
        fail(WSAENOPROTOOPT);
        return nullptr;
    }
    *receive = option == SO_RCVBUF;
    return record;
}

// Accepts 2 and anything from 4 up; 3, 1, 0 and negative lengths are refused.
bool valid_length(int length) {
    return length == NARROW_LENGTH || length >= WIDE_LENGTH;
}

}  // namespace

int ws_getsockopt(SOCKET s, int level, int option, char* value, int* length) {
    // Set only when the option is a known one, so it may be read only after the record proves
    // non-null.
    bool receive;
    SocketRecord* record = buffer_option(s, level, option, &receive);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (value == nullptr || length == nullptr || !valid_length(*length)) {
        return fail(WSAEFAULT);
    }
    const int size = bsd_buffer_size(record->fd, receive);
    if (size < 0) {
        return fail_with_errno(size);
    }
    if (*length == NARROW_LENGTH) {
        // Clamped before narrowing: 65536 is reported as 32767, where a bare cast would give 0.
        const int16_t narrow = static_cast<int16_t>(std::min(size, NARROW_MAXIMUM));
        std::memcpy(value, &narrow, sizeof narrow);
    } else {
        // Exactly four bytes are written even into a longer buffer, and the length is then lowered
        // to say so: 8 becomes 4.
        const int32_t wide = size;
        std::memcpy(value, &wide, sizeof wide);
        *length = WIDE_LENGTH;
    }
    return 0;
}

int ws_setsockopt(SOCKET s, int level, int option, const char* value, int length) {
    bool receive;
    SocketRecord* record = buffer_option(s, level, option, &receive);
    if (record == nullptr) {
        return SOCKET_ERROR;
    }
    if (value == nullptr || !valid_length(length)) {
        return fail(WSAEFAULT);
    }
    int size;
    if (length == NARROW_LENGTH) {
        int16_t narrow;
        // Copied rather than read through a cast pointer, since the caller's bytes may not be
        // aligned for an integer.
        std::memcpy(&narrow, value, sizeof narrow);
        size = narrow;
    } else {
        int32_t wide;
        std::memcpy(&wide, value, sizeof wide);
        size = wide;
    }
    const int done = bsd_set_buffer_size(record->fd, receive, size);
    return done < 0 ? fail_with_errno(done) : 0;
}
