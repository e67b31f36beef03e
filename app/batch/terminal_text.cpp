/*
 * Walks the text one UTF-8 sequence at a time, copying it whole or handing its bytes to the hex
 * escape.
 */
#include "app/batch/terminal_text.h"

#include <cstddef>

#include "entry/utf8_sequence.h"

namespace {

bool is_control(char32_t code) {
    return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

void escape(std::string& out, std::string_view bytes) {
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    for (const char c : bytes) {
        // Unsigned first: a plain char may be negative, and its shifted value would then index
        // before HEX_DIGITS.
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
        char32_t code = 0;
        const size_t length = Utf8SequenceAt(text, at, code);
        // A byte that starts no valid sequence is escaped alone: the next one may start one.
        const std::string_view sequence = text.substr(at, length == 0 ? 1 : length);
        // U+009B comes as the two bytes C2 9B, so length is 2 and `\xc2\x9b` goes out.
        if (length == 0 || is_control(code)) {
            escape(out, sequence);
        } else {
            out += sequence;
        }
        at += sequence.size();
    }
    return out;
}
