/*
 * Parses the text of a drop in two independent ways. dropped_file_paths() splits a list into lines
 * and passes each entry through local_path() and percent_decoded(), where one refusal refuses the
 * whole list. dropped_url() takes the text as a single URL and leaves its escapes undecoded.
 */
#include "platform/fltk/dropped_text.h"

#include <cctype>

#include "platform/kernel/letter_case.h"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = lower_letter(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A malformed escape stays as it is; a NUL would cut the path short, so it makes the path none.
std::optional<std::string> percent_decoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the '%', so a "%4" at the end stays literal. For "%41" the
        // digits give 4 * 16 + 1 = 65, an 'A', and i moves past both.
        const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        const char decoded = static_cast<char>(high * 16 + low);
        if (decoded == '\0') {
            return std::nullopt;
        }
        out += decoded;
        i += 2;
    }
    return out;
}

// "file:///path" and "file://localhost/path"; another host's file is no local file.
std::optional<std::string> local_path(std::string_view uri) {
    constexpr std::string_view SCHEME = "file://";
    if (uri.substr(0, SCHEME.size()) != SCHEME) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(SCHEME.size());
    if (rest.substr(0, 9) == "localhost") {
        rest.remove_prefix(9);
    }
    if (rest.empty() || rest.front() != '/') {
        return std::nullopt;
    }
    return percent_decoded(rest);
}

}  // namespace

std::optional<std::vector<std::string>> dropped_file_paths(std::string_view uriList) {
    std::vector<std::string> paths;
    while (!uriList.empty()) {
        const size_t end = uriList.find('\n');
        const std::string_view line = trimmed(uriList.substr(0, end));
        // Without a further '\n' the rest was the last line, and the empty view ends the loop.
        uriList = end == std::string_view::npos ? std::string_view{} : uriList.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::optional<std::string> path = local_path(line);
        if (!path) {
            return std::nullopt;
        }
        paths.push_back(std::move(*path));
    }
    // A list of nothing but blank and '#' lines names no file.
    if (paths.empty()) {
        return std::nullopt;
    }
    return paths;
}

std::optional<std::string> dropped_url(std::string_view text) {
    const std::string_view url = trimmed(text);
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    for (size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= ' ' || (i < colon && !std::isalpha(c))) {
            return std::nullopt;
        }
    }
    return std::string(url);
}
