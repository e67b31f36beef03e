#include "entry/name_characters.h"

#include "entry/utf8_sequence.h"

namespace {

bool is_unsafe(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
           code == 0x200F || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string ReplaceUnsafeCharacters(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        char32_t code = 0;
        const size_t length = Utf8SequenceAt(name, at, code);
        if (length == 0 || is_unsafe(code)) {
            safe += '_';
            at += length == 0 ? 1 : length;
        } else {
            safe.append(name.substr(at, length));
            at += length;
        }
    }
    return safe;
}
