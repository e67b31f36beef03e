/*
 * Converts texts to and from FLTK's UTF-8, both ways using the same test for a whole sequence. For
 * display, one bad byte makes the entire text Latin-1; for keeping, only the bad bytes are
 * replaced and the rest survives.
 */
#include "platform/fltk/text_encoding.h"

namespace {

// The length of the sequence that `lead` starts, 0 for a byte that starts none.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms of
    // ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The length of the whole sequence at `at`, 0 where there is none.
size_t whole_sequence(std::string_view text, size_t at) {
    const size_t length = sequence_length(static_cast<unsigned char>(text[at]));
    // A sequence cut off by the end counts as none, which also keeps the loop below inside the
    // text.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool valid_utf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = whole_sequence(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string utf8_shown(std::string_view text) {
    if (valid_utf8(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // The top two bits go into the lead byte, the low six into the next: 0xE9 becomes 0xC3
            // 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string system_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = whole_sequence(text, i);
        if (length == 0) {
            out += '?';
            // Only one byte is skipped, so the bytes 0xE2 0x41 give "?A" and the letter is kept.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}
