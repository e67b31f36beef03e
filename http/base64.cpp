// Base64 encoding, three bytes to four characters.
#include "http/base64.h"

#include <algorithm>

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string Base64Encode(std::string_view text) {
    std::string encoded;
    encoded.reserve((text.size() + 2) / 3 * 4);
    for (size_t i = 0; i < text.size(); i += 3) {
        size_t count = std::min<size_t>(3, text.size() - i);
        unsigned group = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Without the unsigned cast a byte of 0x80 or more could sign-extend over the earlier
            // bytes in the group; missing bytes count as zero.
            unsigned byte = k < count ? static_cast<unsigned char>(text[i + k]) : 0;
            group = (group << 8) | byte;
        }
        for (size_t k = 0; k < 4; ++k) {
            // A group of count bytes fills count + 1 characters: "A" gives 0x410000, hence "QQ==".
            encoded += k <= count ? ALPHABET[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return encoded;
}
