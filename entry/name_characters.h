// Characters that a server's name may not bring into a local file name.
#pragma once

#include <string>
#include <string_view>

// The name with '_' in place of each control character (C0, DEL, C1 U+0080-U+009F), each
// bidirectional control (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and each byte that
// is no part of valid UTF-8: they would move a terminal's cursor or make "exe.png" of "gnp.exe".
std::string ReplaceUnsafeCharacters(std::string_view name);
