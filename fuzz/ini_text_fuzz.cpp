// A profile as another program or a user may have left it, and the promise that a value
// ini_can_store accepts reads back after it was written into that text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/ini_text.h"

namespace {

// The input is "section|key|value|text"; a missing part is empty, a missing value deletes.
std::string_view take_part(std::string_view& rest) {
    const size_t bar = rest.find('|');
    const std::string_view part = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    return part;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view section = take_part(rest);
    const std::string_view key = take_part(rest);
    const bool hasValue = rest.find('|') != std::string_view::npos;
    const std::optional<std::string_view> value =
        hasValue ? std::optional<std::string_view>(take_part(rest)) : std::nullopt;
    const std::string_view text = rest;

    ini_find_value(text, section, key);
    if (!ini_can_store(section, key, value)) {
        return 0;
    }
    const std::string written = ini_with_value(text, section, key, value);
    const std::optional<std::string> back = ini_find_value(written, section, key);
    if (value ? (!back || *back != trimmed(*value)) : back.has_value()) {
        __builtin_trap();
    }
    return 0;
}
