// Percent-encoding of texts that become part of a URL whole: a typed password, a local file's name.
#include <string_view>

#include "url/url.h"

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

bool is_unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~").find(c) != std::string_view::npos;
}

void append_escaped(std::string& out, char c) {
    const auto code = static_cast<unsigned char>(c);
    out += '%';
    out += HEX_DIGITS[code >> 4];
    out += HEX_DIGITS[code & 0x0F];
}

}  // namespace

std::string EncodeUserInfo(std::string_view text) {
    // ':' may stay: the user ends at the first one, so later ones belong to the password.
    constexpr std::string_view KEPT = "!$&'()*+,;=:";
    std::string encoded;
    for (char c : text) {
        if (is_unreserved(c) || KEPT.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            append_escaped(encoded, c);
        }
    }
    return encoded;
}

std::string EncodePathName(std::string_view name) {
    std::string encoded;
    for (char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || code < 0x20 || code == 0x7F) {
            append_escaped(encoded, c);
        } else {
            encoded += c;
        }
    }
    return encoded;
}
