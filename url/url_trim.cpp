// Small text helpers for fields read from lists and files.
#include "url/url.h"

void TrimLeadingBlanks(std::string& text) {
    size_t first = 0;
    while (first < text.size() && static_cast<signed char>(text[first]) <= 32) {
        ++first;
    }
    if (first < text.size()) {
        text.erase(0, first);
    }
}

void TrimTrailingSpaces(std::string& text) {
    size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}
