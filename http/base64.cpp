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

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 4) {
        const std::string_view group = text.substr(i, 4);
        const bool last = i + 4 == text.size();
        const size_t padding = group[3] != '=' ? 0 : group[2] == '=' ? 2 : 1;
        if (padding > 0 && !last) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (size_t k = 0; k < 4 - padding; ++k) {
            const char* at = std::find(ALPHABET, ALPHABET + 64, group[k]);
            if (at == ALPHABET + 64) {
                return std::nullopt;
            }
            value = (value << 6) | static_cast<unsigned>(at - ALPHABET);
        }
        value <<= 6 * padding;
        // Bits below the last whole byte must be zero, or two texts would mean one digest.
        if ((padding == 1 && (value & 0xFF) != 0) || (padding == 2 && (value & 0xFFFF) != 0)) {
            return std::nullopt;
        }
        for (size_t k = 0; k < 3 - padding; ++k) {
            bytes += static_cast<char>((value >> (16 - 8 * k)) & 0xFF);
        }
    }
    return bytes;
}
