/*
 * Reads and edits INI text held in memory, leaving the lines it does not touch as they were. The
 * text is split into lines with their original line ends, each line is classified once, and
 * lookups go by that classification. An edit changes single lines and joins everything again, so
 * comments, spacing and order survive. The functions at the end build a document for one call and
 * keep nothing between calls. ini_with_value does not check its arguments; ini_can_store is the
 * test to make before it.
 */
#include "platform/kernel/ini_text.h"

#include <vector>

#include "platform/kernel/letter_case.h"

namespace {

constexpr std::string_view BLANKS = " \t";

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) {
        return std::string_view();
    }
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

struct IniLine {
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n", or "" on a last line without one
};

enum class LineKind { Blank, Comment, Section, Key, Other };

// What a line says. The value offsets count from the start of the untrimmed line, so that
// replace_value can cut out the value and keep the blanks around it.
struct LineMeaning {
    LineKind kind = LineKind::Other;
    std::string name;       // of a section or a key
    size_t valueStart = 0;  // of a key's value, blanks excluded
    size_t valueEnd = 0;
};

// Text and end of the lines together give back the input exactly: "a=1\r\nb" becomes "a=1" with
// "\r\n" and "b" with "". A "\r" that is not before a "\n" stays in the text.
std::vector<IniLine> split_lines(std::string_view text) {
    std::vector<IniLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        size_t stop = newline == std::string_view::npos ? text.size() : newline;
        size_t textEnd = stop > start && text[stop - 1] == '\r' ? stop - 1 : stop;
        lines.push_back({std::string(text.substr(start, textEnd - start)),
                         std::string(text.substr(textEnd, next - textEnd))});
        start = next;
    }
    return lines;
}

LineMeaning key_meaning(std::string_view line) {
    size_t equals = line.find('=');
    std::string_view name =
        equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, equals));
    // Without an equals sign, or with nothing before it, the line is Other: it is kept but cannot
    // be found by name.
    if (name.empty()) {
        return LineMeaning{};
    }
    size_t valueStart = line.find_first_not_of(BLANKS, equals + 1);
    valueStart = valueStart == std::string_view::npos ? line.size() : valueStart;
    // In "key = v 1 " the equals sign is at 4, the value starts at 6 and its last character is at
    // 8, so the range is 6 to 9 and the value "v 1". In "key=" the last non-blank is the equals
    // sign itself, before valueStart, which makes the range empty.
    size_t last = line.find_last_not_of(BLANKS);
    size_t valueEnd = last == std::string_view::npos || last < valueStart ? valueStart : last + 1;
    return LineMeaning{LineKind::Key, std::string(name), valueStart, valueEnd};
}

LineMeaning meaning_of(std::string_view line) {
    std::string_view content = trimmed(line);
    if (content.empty()) {
        return LineMeaning{LineKind::Blank, {}, 0, 0};
    }
    // Tested before the search for an equals sign, so that "; a=1" is a comment and not a key.
    if (content[0] == ';') {
        return LineMeaning{LineKind::Comment, {}, 0, 0};
    }
    if (content[0] == '[') {
        size_t close = content.find(']');
        // An unclosed bracket does not start a section, so the lines below it still belong to the
        // section above.
        if (close == std::string_view::npos) {
            return LineMeaning{};
        }
        // Blanks inside the brackets do not count, and text behind the closing one is ignored: "[
        // Main ] x" names "Main".
        return LineMeaning{LineKind::Section, std::string(trimmed(content.substr(1, close - 1)))};
    }
    return key_meaning(line);
}

// The text as lines_ and, under the same index, what each line means in meanings_. A method that
// changes one must change the other in step, or later lookups use the wrong offsets.
class IniDocument {
  public:
    explicit IniDocument(std::string_view text) : lines_(split_lines(text)) {
        for (const IniLine& line : lines_) {
            meanings_.push_back(meaning_of(line.text));
        }
    }

    // The lines of `key` in every section named `section`, in file order.
    std::vector<size_t> key_lines(std::string_view section, std::string_view key) const {
        std::vector<size_t> found;
        bool inSection = false;
        for (size_t i = 0; i < lines_.size(); ++i) {
            const LineMeaning& meaning = meanings_[i];
            if (meaning.kind == LineKind::Section) {
                // Switched anew at each header, so a section that appears twice is searched in
                // both places, and keys above the first header are not found.
                inSection = equal_ignoring_case(meaning.name, section);
            } else if (inSection && meaning.kind == LineKind::Key && equal_ignoring_case(meaning.name, key)) {
                found.push_back(i);
            }
        }
        return found;
    }

    std::string value_at(size_t line) const {
        const LineMeaning& meaning = meanings_[line];
        return lines_[line].text.substr(meaning.valueStart, meaning.valueEnd - meaning.valueStart);
    }

    void replace_value(size_t line, std::string_view value) {
        const LineMeaning& meaning = meanings_[line];
        std::string& text = lines_[line].text;
        // Name, spacing and line end stay: "key = old" with "new" becomes "key = new". `meaning`
        // refers to the stored entry, so it must be used up before the next line overwrites it
        // with the new offsets.
        text = text.substr(0, meaning.valueStart) + std::string(value) + text.substr(meaning.valueEnd);
        meanings_[line] = meaning_of(text);
    }

    void remove_lines(const std::vector<size_t>& found) {
        // From the back, because erasing a line shifts those behind it. `found` must be in
        // ascending order, as key_lines returns it.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*it));
            meanings_.erase(meanings_.begin() + static_cast<std::ptrdiff_t>(*it));
        }
    }

    // Behind the last line with content of the first section named `section`; npos without one.
    // Comments and blank lines at its end usually introduce what follows, so they stay below.
    size_t section_end(std::string_view section) const {
        size_t header = 0;
        while (header < lines_.size() && !(meanings_[header].kind == LineKind::Section &&
                                           equal_ignoring_case(meanings_[header].name, section))) {
            ++header;
        }
        if (header == lines_.size()) {
            return std::string_view::npos;
        }
        // Starts right below the header, which is the place for a first key in an empty section.
        // With a header at 0, a key at 1, a blank at 2, a comment at 3 and the next header at 4,
        // the result is 2.
        size_t end = header + 1;
        for (size_t i = header + 1; i < lines_.size() && meanings_[i].kind != LineKind::Section; ++i) {
            if (meanings_[i].kind == LineKind::Key || meanings_[i].kind == LineKind::Other) {
                end = i + 1;
            }
        }
        return end;
    }

    void insert_line(size_t position, std::string text) {
        if (position > 0) {
            // A last line without a line end gets one first; otherwise the new text would run on
            // in the same line.
            end_line(lines_[position - 1]);
        }
        // Classified before the next line moves `text` away.
        meanings_.insert(meanings_.begin() + static_cast<std::ptrdiff_t>(position), meaning_of(text));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), IniLine{std::move(text), "\n"});
    }

    // A new section is set off from the one before by a blank line.
    void append_section(std::string_view section, std::string keyLine) {
        // No blank line is added at the top of an empty document or below a line that is already
        // blank.
        if (!lines_.empty() && !trimmed(lines_.back().text).empty()) {
            insert_line(lines_.size(), std::string());
        }
        insert_line(lines_.size(), "[" + std::string(section) + "]");
        insert_line(lines_.size(), std::move(keyLine));
    }

    std::string text() const {
        std::string text;
        for (const IniLine& line : lines_) {
            text += line.text + line.end;
        }
        return text;
    }

  private:
    static void end_line(IniLine& line) {
        if (line.end.empty() || line.end.back() != '\n') {
            line.end += "\n";
        }
    }

    std::vector<IniLine> lines_;
    std::vector<LineMeaning> meanings_;
};

bool has_line_break(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> ini_find_value(std::string_view text, std::string_view section,
                                          std::string_view key) {
    IniDocument document(text);
    std::vector<size_t> found = document.key_lines(trimmed(section), trimmed(key));
    if (found.empty()) {
        return std::nullopt;
    }
    // With duplicates the first one counts, which is also the one ini_with_value changes.
    return document.value_at(found.front());
}

std::string ini_with_value(std::string_view text, std::string_view section, std::string_view key,
                           std::optional<std::string_view> value) {
    section = trimmed(section);
    key = trimmed(key);
    IniDocument document(text);
    std::vector<size_t> found = document.key_lines(section, key);
    if (!value) {
        // Removes the duplicates as well; otherwise the next one would show up as the key's value.
        // Without a match the text comes back unchanged.
        document.remove_lines(found);
        return document.text();
    }
    std::string keyLine = std::string(key) + "=" + std::string(*value);
    if (!found.empty()) {
        // Later duplicates keep their old values, which ini_find_value does not reach.
        document.replace_value(found.front(), *value);
    } else if (size_t end = document.section_end(section); end != std::string_view::npos) {
        document.insert_line(end, std::move(keyLine));
    } else {
        document.append_section(section, std::move(keyLine));
    }
    return document.text();
}

// Tells whether the names and value would read back as the same entry. It judges the trimmed
// names, since ini_with_value writes them trimmed.
bool ini_can_store(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    section = trimmed(section);
    key = trimmed(key);
    // A closing bracket in the name would end the header early: "a]b" would read back as "a".
    bool sectionOk =
        !section.empty() && !has_line_break(section) && section.find(']') == std::string_view::npos;
    // The key would be cut at an equals sign, and a leading bracket or semicolon would turn its
    // line into a header or a comment.
    bool keyOk = !key.empty() && !has_line_break(key) && key.find('=') == std::string_view::npos &&
                 key[0] != '[' && key[0] != ';';
    // An absent value means removal and has nothing to check.
    return sectionOk && keyOk && !(value && has_line_break(*value));
}
