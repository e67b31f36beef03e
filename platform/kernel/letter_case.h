// Letter case of the program's texts. Only the ASCII letters have a case here: names, keywords and
// headers are ASCII, and other bytes of an 8-bit text must pass through unchanged.
#pragma once

#include <string>
#include <string_view>

constexpr char lower_letter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upper_letter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string lower_case(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = lower_letter(c);
    }
    return result;
}

inline std::string upper_case(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = upper_letter(c);
    }
    return result;
}

// Negative, 0 or positive as `a` sorts before, with or after `b` when case is ignored.
inline int compare_ignoring_case(std::string_view a, std::string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(lower_letter(a[i]));
        const auto y = static_cast<unsigned char>(lower_letter(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compare_ignoring_case(a, b) == 0;
}
