// The system's texts are Latin-1 bytes; FLTK shows and types UTF-8.
#pragma once

#include <string>
#include <string_view>

std::string utf8_from_latin1(std::string_view text);
// Characters beyond Latin-1 become '?', and so do bytes that are no UTF-8.
std::string latin1_from_utf8(std::string_view text);
