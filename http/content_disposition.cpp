/*
 * Takes a proposed file name out of a header value in two passes. The first walks the parameters
 * from the front, each helper cutting what it has read off the shared view, and gathers at most
 * one plain and one extended candidate in Names. The second reduces a candidate to its last path
 * component and empties it when nothing usable is left. The extended candidate is tried first and
 * the plain one is the fallback, while a list that breaks off unreadable yields no name at all.
 */
#include "http/content_disposition.h"

#include <optional>

#include "entry/utf8_sequence.h"
#include "platform/kernel/letter_case.h"
#include "url/hex_digit.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

void skip_blanks(std::string_view& text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
}

std::string_view trimmed(std::string_view text) {
    skip_blanks(text);
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A quoted string from its opening quote, with '\' escaping the next character; nothing when the
// quote never closes.
std::optional<std::string> take_quoted(std::string_view& text) {
    std::string value;
    for (size_t at = 1; at < text.size(); ++at) {
        // The view moves past the closing quote only here, so the caller goes on with what follows
        // it; on failure the view is left untouched.
        if (text[at] == '"') {
            text.remove_prefix(at + 1);
            return value;
        }
        // Steps onto the escaped character, so that \" adds a quote instead of ending the string.
        // A backslash as the last character has nothing to escape, and the string counts as
        // unclosed.
        if (text[at] == '\\' && ++at == text.size()) {
            break;
        }
        value += text[at];
    }
    return std::nullopt;
}

// charset'language'percent-encoded; only UTF-8 is read.
std::optional<std::string> decode_extended(std::string_view value) {
    const size_t first = value.find('\'');
    // Without a first quote there is no second either, so the one test below covers both.
    const size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
    if (second == std::string_view::npos || !equal_ignoring_case(value.substr(0, first), "UTF-8")) {
        return std::nullopt;
    }
    std::string decoded;
    for (size_t at = second + 1; at < value.size(); ++at) {
        if (value[at] != '%') {
            decoded += value[at];
            continue;
        }
        // Both digits must lie inside the value before either is read; a cut-off escape such as
        // "%2" at the end gives -1 and fails the whole value. In "UTF-8''a%20b" the digits 2 and 0
        // give 2 * 16 + 0 = 32, a space, and the index then skips them.
        const int high = at + 2 < value.size() ? HexDigitValue(value[at + 1]) : -1;
        const int low = high < 0 ? -1 : HexDigitValue(value[at + 2]);
        if (low < 0) {
            return std::nullopt;
        }
        decoded += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return decoded;
}

bool is_utf8(std::string_view text) {
    char32_t code = 0;
    // Steps by whole sequences; a length of 0 means that no valid one starts here. An empty text
    // passes.
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceAt(text, at, code);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string usable_name(std::string name) {
    // The cut comes before the dots are looked at, so "a/.." becomes ".." and is refused. Extended
    // names arrive here already decoded, so a separator written as %2F is cut as well.
    const size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos) {
        name.erase(0, separator + 1);
    }
    // Nothing but dots, or nothing at all, finds no visible character. Otherwise this is the count
    // of leading dots, each replaced by one '_': "..a" becomes "__a".
    const size_t visible = name.find_first_not_of('.');
    if (visible == std::string::npos || !is_utf8(name)) {
        return std::string();
    }
    // A hidden file is how a server would plant a shell's or a tool's start-up file (.bash_profile).
    name.replace(0, visible, visible, '_');
    return name;
}

struct Names {
    std::optional<std::string> plain;
    std::optional<std::string> extended;
};

// False when the parameters do not read; the first of each kind counts.
bool read_parameters(std::string_view rest, Names& names) {
    while (true) {
        skip_blanks(rest);
        if (rest.empty()) {
            return true;
        }
        // Every round starts at a ';' or at the end. Text left over after a closing quote, as in
        // filename="a"b, therefore fails the whole list.
        if (rest.front() != ';') {
            return false;
        }
        rest.remove_prefix(1);
        skip_blanks(rest);
        if (rest.empty()) {
            return true;  // a trailing ';'
        }
        const size_t equals = rest.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        const std::string_view name = trimmed(rest.substr(0, equals));
        rest.remove_prefix(equals + 1);
        skip_blanks(rest);
        std::optional<std::string> value;
        if (!rest.empty() && rest.front() == '"') {
            value = take_quoted(rest);
            if (!value) {
                return false;
            }
        } else {
            // An unquoted value runs to the next ';', which stays in the view for the next round,
            // or to the end of the text.
            const size_t end = rest.find(';');
            value = std::string(trimmed(rest.substr(0, end)));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        }
        if (equal_ignoring_case(name, "filename") && !names.plain) {
            names.plain = value;
        } else if (equal_ignoring_case(name, "filename*") && !names.extended) {
            // An extended name that fails to decode is kept as an empty string, not as absent: it
            // still counts as the first of its kind, and usable_name turns it down later.
            names.extended = decode_extended(*value);
            if (!names.extended) {
                names.extended = std::string();
            }
        }
    }
}

}  // namespace

std::string DispositionFileName(std::string_view value) {
    Names names;
    const size_t parameters = value.find(';');
    // The text before the first ';' is not examined. The view passed on still begins with that
    // ';', as read_parameters expects.
    if (parameters == std::string_view::npos || !read_parameters(value.substr(parameters), names)) {
        return std::string();
    }
    // An extended name that does not read leaves the plain one, as a client without it would.
    if (names.extended && !usable_name(*names.extended).empty()) {
        return usable_name(*names.extended);
    }
    return names.plain ? usable_name(*names.plain) : std::string();
}
