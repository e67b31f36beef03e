// The blocking lookups. Their entry lives in one buffer of this layer until the next of them.
#include <cstring>

#include "platform/winsock/lookup.h"
#include "platform/winsock/socket_table.h"

namespace {

// Aligned for both structs because either may be built at its start. One buffer serves all three
// lookups, so a service lookup also overwrites the host entry returned before it.
alignas(hostent) alignas(servent) char entryBuffer[MAXGETHOSTSTRUCT];

// The laid-out entry, or nullptr after setting the error.
char* entry_of(const LookupResult& result) {
    if (result.error != 0) {
        fail(result.error);
        return nullptr;
    }
    // A length above the buffer's size means that the entry did not fit, so it is not handed out.
    if (layout_lookup_result(result, entryBuffer, sizeof entryBuffer) >
        static_cast<int>(sizeof entryBuffer)) {
        fail(WSAENOBUFS);
        return nullptr;
    }
    return entryBuffer;
}

}  // namespace

hostent* ws_gethostbyname(const char* name) {
    if (!winsock_started()) {
        return nullptr;
    }
    if (name == nullptr) {
        fail(WSAEFAULT);
        return nullptr;
    }
    // A failed lookup gives a null pointer, which the cast leaves null; entry_of has set the error
    // by then.
    return reinterpret_cast<hostent*>(entry_of(answer_host_name(name, test_resolver())));
}

hostent* ws_gethostbyaddr(const char* address, int length, int type) {
    if (!winsock_started()) {
        return nullptr;
    }
    if (address == nullptr || length != 4) {
        fail(WSAEFAULT);
        return nullptr;
    }
    if (type != AF_INET) {
        fail(WSAEAFNOSUPPORT);
        return nullptr;
    }
    // The text pointer may be unaligned, so the four bytes are copied, still in network order.
    uint32_t value;
    std::memcpy(&value, address, sizeof value);
    return reinterpret_cast<hostent*>(entry_of(answer_host_address(value, test_resolver())));
}

servent* ws_getservbyname(const char* name, const char* protocol) {
    if (!winsock_started()) {
        return nullptr;
    }
    if (name == nullptr) {
        fail(WSAEFAULT);
        return nullptr;
    }
    // A null protocol is replaced before the call because a std::string cannot be built from a
    // null pointer.
    return reinterpret_cast<servent*>(entry_of(answer_service(name, protocol != nullptr ? protocol : "")));
}
