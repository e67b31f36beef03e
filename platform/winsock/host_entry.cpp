// Host and service entries laid out in a caller's buffer: the record first, then the pointer lists,
// then what they point at, so the record's pointers stay valid for as long as the buffer does.
#include <cstring>
#include <vector>

#include "platform/winsock/addresses.h"
#include "platform/winsock/lookup.h"

namespace {

// Bytes an IPv4 address takes in the buffer; also reported as the entry's address length.
constexpr size_t ADDRESS_LENGTH = 4;

// Writes by offset, so a layout can be fully computed before a byte is stored. It doesn't own the
// buffer and checks no bounds: callers compare the needed size with the length first.
class BufferWriter {
  public:
    explicit BufferWriter(char* buffer) : buffer_(buffer) {}
    char* at(size_t offset) const { return buffer_ + offset; }
    void put(size_t offset, const void* bytes, size_t length) const {
        std::memcpy(at(offset), bytes, length);
    }
    void put_text(size_t offset, const std::string& text) const {
        // The extra byte copies the terminator that c_str() supplies.
        put(offset, text.c_str(), text.size() + 1);
    }

  private:
    char* buffer_;
};

// Pointer lists directly follow the record because they need pointer alignment; the name, which
// needs none, comes last. With 8-byte pointers and two addresses, the alias slot takes 8 bytes,
// the address list 24, the addresses 8, then the name and its terminator. A short buffer is left
// untouched and only the size is returned.
int layout_host(const HostAnswer& host, char* buffer, int length) {
    const size_t count = host.addresses.size();
    const size_t aliasesAt = sizeof(hostent);
    const size_t pointersAt = aliasesAt + sizeof(char*);
    // One slot more than there are addresses, for the null pointer that ends the list.
    const size_t addressesAt = pointersAt + (count + 1) * sizeof(char*);
    const size_t nameAt = addressesAt + count * ADDRESS_LENGTH;
    const size_t needed = nameAt + host.name.size() + 1;
    if (needed > static_cast<size_t>(length)) {
        return static_cast<int>(needed);
    }
    const BufferWriter out(buffer);
    std::vector<char*> pointers;
    for (size_t i = 0; i < count; ++i) {
        out.put(addressesAt + i * ADDRESS_LENGTH, &host.addresses[i], ADDRESS_LENGTH);
        pointers.push_back(out.at(addressesAt + i * ADDRESS_LENGTH));
    }
    pointers.push_back(nullptr);
    out.put(pointersAt, pointers.data(), pointers.size() * sizeof(char*));
    // An empty alias list is still a list: its single slot holds the terminating null.
    const char* noAlias = nullptr;
    out.put(aliasesAt, &noAlias, sizeof noAlias);
    out.put_text(nameAt, host.name);
    const hostent entry{out.at(nameAt), reinterpret_cast<char**>(out.at(aliasesAt)), AF_INET, ADDRESS_LENGTH,
                        reinterpret_cast<char**>(out.at(pointersAt))};
    out.put(0, &entry, sizeof entry);
    return static_cast<int>(needed);
}

// Same scheme with two strings at the end: "http" and "tcp" take 5 and 4 bytes after the alias
// slot.
int layout_service(const ServiceAnswer& service, char* buffer, int length) {
    const size_t aliasesAt = sizeof(servent);
    const size_t nameAt = aliasesAt + sizeof(char*);
    const size_t protocolAt = nameAt + service.name.size() + 1;
    const size_t needed = protocolAt + service.protocol.size() + 1;
    if (needed > static_cast<size_t>(length)) {
        return static_cast<int>(needed);
    }
    const BufferWriter out(buffer);
    const char* noAlias = nullptr;
    out.put(aliasesAt, &noAlias, sizeof noAlias);
    out.put_text(nameAt, service.name);
    out.put_text(protocolAt, service.protocol);
    // The port is already in network order, so the cast only changes the type and keeps the 16
    // bits.
    const servent entry{out.at(nameAt), reinterpret_cast<char**>(out.at(aliasesAt)),
                        static_cast<short>(service.port), out.at(protocolAt)};
    out.put(0, &entry, sizeof entry);
    return static_cast<int>(needed);
}

}  // namespace

int layout_lookup_result(const LookupResult& result, char* buffer, int length) {
    if (const HostAnswer* host = std::get_if<HostAnswer>(&result.entry)) {
        return layout_host(*host, buffer, length);
    }
    // Expects a service here: std::get throws std::bad_variant_access on an address list, which
    // belongs to write_address_list.
    return layout_service(std::get<ServiceAnswer>(result.entry), buffer, length);
}

int write_address_list(const AddressListAnswer& answer, void* list, int count) {
    auto* out = static_cast<NETADDRESS*>(list);
    int written = 0;
    // A zero or negative count stops the loop at once, so nothing is written and 0 is returned.
    for (; written < count && static_cast<size_t>(written) < answer.addresses.size(); ++written) {
        out[written] = net_address_from_endpoint(answer.addresses[written]);
    }
    return written;
}
