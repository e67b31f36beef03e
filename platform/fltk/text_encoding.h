// Between the system's texts and FLTK's UTF-8. The system keeps bytes: a text that is valid UTF-8
// (file names on Linux, URLs typed or dropped here) is UTF-8, any other is Latin-1, the 8-bit set
// of its files from elsewhere.
#pragma once

#include <string>
#include <string_view>

// What FLTK shows of a system text.
std::string utf8_shown(std::string_view text);
// What the system keeps of a text typed, pasted or dropped: the same UTF-8, except that broken
// sequences become '?'.
std::string system_text(std::string_view text);
