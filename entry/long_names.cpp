#include "entry/long_names.h"

#include "entry/name_characters.h"

namespace {

// Longer extensions are not worth keeping at the cost of the name itself.
constexpr size_t MAX_KEPT_EXTENSION = 16;

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts `text` to at most `length` bytes without splitting a UTF-8 sequence.
std::string cut_to(const std::string& text, size_t length) {
    if (text.size() <= length) {
        return text;
    }
    while (length > 0 && is_continuation_byte(text[length])) {
        --length;
    }
    return text.substr(0, length);
}

std::string last_segment(const std::string& path) {
    const std::string withoutQuery = path.substr(0, path.find('?'));
    const size_t slash = withoutQuery.find_last_of('/');
    return slash == std::string::npos ? withoutQuery : withoutQuery.substr(slash + 1);
}

// '\' too: the file layer would read it as a folder separator.
std::string replace_unsafe(const std::string& segment) {
    std::string name = ReplaceUnsafeCharacters(segment);
    for (char& c : name) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    if (name.find_first_not_of('.') == std::string::npos) {
        name.replace(0, name.size(), name.empty() ? 1 : name.size(), '_');
    }
    return name;
}

std::string shorten(const std::string& name) {
    if (name.size() <= MAX_LONG_NAME) {
        return name;
    }
    const size_t dot = name.find_last_of('.');
    const bool keepExtension = dot != std::string::npos && dot > 0 && name.size() - dot <= MAX_KEPT_EXTENSION;
    const std::string extension = keepExtension ? name.substr(dot) : std::string();
    const std::string stem = keepExtension ? name.substr(0, dot) : name;
    return cut_to(stem, MAX_LONG_NAME - extension.size()) + extension;
}

}  // namespace

std::string MakeLongName(const std::string& path) {
    return LongFileName(last_segment(path));
}

std::string LongFileName(const std::string& name) {
    return shorten(replace_unsafe(name));
}
