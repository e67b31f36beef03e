/*
 * Takes apart single lines of a proxy login script. ClassifyScriptLine names the statement from
 * the first word; the caller then gets the operand from ReadTimeoutNumber for a number or from
 * ParseQuotedArgument for quoted text, which goes through ConvertCarets. No state is kept between
 * calls, and only ParseQuotedArgument talks to the user.
 */
#include "script/script_line.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/user.h"
#include "platform/kernel/letter_case.h"

namespace {

constexpr char CARET = '^';
constexpr char QUOTE = '"';
constexpr char ESC = 27;

struct KeywordEntry {
    std::string_view upperName;
    ScriptStatement statement;
};

constexpr std::array<KeywordEntry, 4> KEYWORDS{{
    {"EXIT", ScriptStatement::Exit},
    {"TIMEOUT", ScriptStatement::Timeout},
    {"WAITSTRING", ScriptStatement::WaitString},
    {"SEND", ScriptStatement::Send},
}};

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The white space that "%s %d" skips.
bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Without a blank the search gives npos and substr returns the whole line. A line that starts with
// a blank has an empty keyword and so ends up as Unknown.
std::string_view keyword_of(std::string_view line) {
    return line.substr(0, line.find_first_of(" \t"));
}

void show_error(HWND window, const std::string& text, const char* caption) {
    MessageBeep(0);
    MessageBox(window, text.c_str(), caption, MB_TASKMODAL);
}

}  // namespace

// The empty test must come first, because front() needs a character. The keyword has to match as a
// whole: "send" is accepted, "SENDX" is Unknown.
ScriptStatement ClassifyScriptLine(std::string_view line) {
    if (line.empty()) {
        return ScriptStatement::Empty;
    }
    if (line.front() == '!') {
        return ScriptStatement::Comment;
    }
    const std::string_view keyword = keyword_of(line);
    for (const KeywordEntry& entry : KEYWORDS) {
        if (equal_ignoring_case(keyword, entry.upperName)) {
            return entry.statement;
        }
    }
    return ScriptStatement::Unknown;
}

// `seconds` is written only on success. "TIMEOUT -5" yields -5, so the range check is left to the
// caller, and text after the digits is ignored: "TIMEOUT 30abc" yields 30.
bool ReadTimeoutNumber(std::string_view line, int& seconds) {
    size_t at = keyword_of(line).size();
    while (at < line.size() && is_space(line[at])) {
        ++at;
    }
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
        negative = line[at] == '-';
        ++at;
    }
    if (at >= line.size() || line[at] < '0' || line[at] > '9') {
        return false;
    }
    // Saturated: a huge number stays out of range instead of wrapping into it.
    constexpr long LIMIT = std::numeric_limits<int>::max();
    long value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        value = std::min(LIMIT, value * 10 + (line[at] - '0'));
    }
    seconds = static_cast<int>(negative ? -value : value);
    return true;
}

// "^M" becomes 77 - 64 = 13, a carriage return, in either letter case; "^[" becomes ESC and "^^" a
// single caret. Before anything else, or at the end of the text, a caret stays as it is.
std::string ConvertCarets(std::string_view written) {
    std::string text;
    for (size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        const char next = i + 1 < written.size() ? written[i + 1] : '\0';
        if (c != CARET || !(is_letter(next) || next == '[' || next == CARET)) {
            text += c;
            continue;
        }
        if (is_letter(next)) {
            text += static_cast<char>(upper_letter(next) - 64);
        } else {
            text += next == '[' ? ESC : CARET;
        }
        // Skips the second character of the pair; otherwise "^M" would leave an M behind the
        // carriage return.
        ++i;
    }
    return text;
}

// Returns 0 with the text set, or -1 after an error box with `text` untouched. The opening quote
// must directly follow the first space.
int ParseQuotedArgument(HWND window, std::string_view line, int lineNumber, std::string& text) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= line.size() || line[blank + 1] != QUOTE) {
        show_error(window, "Missing quotes " + std::to_string(lineNumber), "Error");
        return -1;
    }
    // Converting before the closing quote is checked does no harm, since a caret before a quote
    // changes nothing. Only the last character counts as the closing quote: inner quotes are kept,
    // and a space after the final one is an error.
    std::string converted = ConvertCarets(line.substr(blank + 2));
    if (converted.empty() || converted.back() != QUOTE) {
        show_error(window, "Missing " + std::to_string(lineNumber), "error");
        return -1;
    }
    converted.pop_back();
    text = std::move(converted);
    return 0;
}
