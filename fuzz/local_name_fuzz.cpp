// A decoded URL path as a server or a list hands it over, made into both kinds of local name: each
// must stay one name in its folder, with no character that could move a terminal's cursor or turn
// the name around, and only whole UTF-8 characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "entry/local_names.h"
#include "entry/long_names.h"
#include "entry/name_characters.h"

namespace {

void check(const std::string& name) {
    if (name.find_first_of("/\\\x7f") != std::string::npos || ReplaceUnsafeCharacters(name) != name) {
        __builtin_trap();
    }
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    check(ShortName(path));
    const std::string longName = MakeLongName(path);
    check(longName);
    if (longName.empty() || longName.size() > MAX_LONG_NAME || longName == "." || longName == "..") {
        __builtin_trap();
    }
    return 0;
}
