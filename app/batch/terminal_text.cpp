#include "app/batch/terminal_text.h"

#include <cstddef>

namespace {

bool in(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the valid UTF-8 sequence at `at`, or 0. The range of a lead byte's first
// continuation leaves out overlong forms, surrogates and code points past U+10FFFF.
size_t sequence_length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (in(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (in(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (in(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || at + length > text.size() || !in(byte(1), low, high)) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!in(byte(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool is_c1_control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

void escape(std::string& out, std::string_view bytes) {
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        out += "\\x";
        out += HEX_DIGITS[code >> 4];
        out += HEX_DIGITS[code & 0x0F];
    }
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto code = static_cast<unsigned char>(text[at]);
        if (code < 0x80) {
            if ((code < 0x20 && code != '\t') || code == 0x7F) {
                escape(out, text.substr(at, 1));
            } else {
                out += text[at];
            }
            ++at;
            continue;
        }
        const size_t length = sequence_length(text, at);
        const std::string_view sequence = text.substr(at, length == 0 ? 1 : length);
        if (length == 0 || is_c1_control(sequence)) {
            escape(out, sequence);
        } else {
            out += sequence;
        }
        at += sequence.size();
    }
    return out;
}
