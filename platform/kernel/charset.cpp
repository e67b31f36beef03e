// Both character sets are Latin-1, so a conversion is a copy.
#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

void copy_text(const char* from, char* to) {
    if (from != nullptr && to != nullptr && from != to) {
        std::memmove(to, from, std::strlen(from) + 1);
    }
}

}  // namespace

void OemToAnsi(const char* from, char* to) {
    copy_text(from, to);
}

void AnsiToOem(const char* from, char* to) {
    copy_text(from, to);
}
