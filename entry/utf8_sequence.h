// Reading UTF-8 one character at a time, for texts whose bytes come from outside.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence at `at` and its code point in `code`; 0 when there is
// none (a stray continuation, cut short, overlong, a surrogate or past U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t at, char32_t& code);
