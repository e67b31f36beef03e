// Name comparison of the kernel layer: module, entry, section and key names ignore the case of
// ASCII letters; other bytes must match exactly.
#pragma once

#include <string_view>

inline bool names_match(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}
