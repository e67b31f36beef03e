// What the batch front-end prints of outside text: whatever comes in, what goes out is valid UTF-8
// without a control character but the tab, and text that needed no escape is passed unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/batch/terminal_text.h"

namespace {

// The length of the UTF-8 sequence at `at` as a decoder checks it, 0 when it is not valid.
size_t decoded_length(std::string_view text, size_t at, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF8 ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    static constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool is_control(uint32_t code) {
    return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = TerminalText(text);
    bool clean = true;  // the input itself would have been safe to print
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const size_t length = decoded_length(text, at, code);
        clean = clean && length != 0 && !is_control(code);
        at += length == 0 ? 1 : length;
    }
    for (size_t at = 0; at < shown.size();) {
        uint32_t code = 0;
        const size_t length = decoded_length(shown, at, code);
        if (length == 0 || is_control(code)) {
            __builtin_trap();
        }
        at += length;
    }
    if (clean && shown != text) {
        __builtin_trap();
    }
    return 0;
}
