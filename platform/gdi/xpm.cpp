/*
 * Turns an XPM picture, given as an array of C strings, into a PixelSurface. The header line fixes
 * how many colour lines and pixel rows follow; the colour lines fill a map from character keys to
 * pixels, and the rows are then looked up in that map. The first fault in any line ends the parse
 * with no picture, so callers do not see a partly filled one.
 */
#include "platform/gdi/xpm.h"

#include <charconv>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/letter_case.h"

namespace {

// This stays within the side limit of PixelSurface, so a picture is not cut down to a size other
// than its header's.
constexpr int MAX_SIDE = 4096;
constexpr int MAX_COLORS = 4096;
constexpr int MAX_CHARS_PER_PIXEL = 2;

// The results are views into the line, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    size_t start = line.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const size_t end = line.find_first_of(" \t", start);
        result.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = line.find_first_not_of(" \t", end == std::string_view::npos ? line.size() : end);
    }
    return result;
}

// The whole word has to be a number: "12a" fails because parsing stops before its end. A negative
// number does pass, and parse_header's range checks refuse it.
std::optional<int> number(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() ? std::optional<int>(value)
                                                                    : std::nullopt;
}

struct Header {
    int width;
    int height;
    int colors;
    int charsPerPixel;
};

std::optional<Header> parse_header(const char* line) {
    if (!line) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = words(line);
    // Fields past the fourth are ignored.
    if (fields.size() < 4) {
        return std::nullopt;
    }
    const auto width = number(fields[0]), height = number(fields[1]);
    const auto colors = number(fields[2]), charsPerPixel = number(fields[3]);
    if (!width || !height || !colors || !charsPerPixel || *width < 1 || *width > MAX_SIDE || *height < 1 ||
        *height > MAX_SIDE || *colors < 1 || *colors > MAX_COLORS || *charsPerPixel < 1 ||
        *charsPerPixel > MAX_CHARS_PER_PIXEL) {
        return std::nullopt;
    }
    return Header{*width, *height, *colors, *charsPerPixel};
}

// Takes "None" in any letter case or exactly # and six hex digits: "#FF8000" becomes 0xFFFF8000.
// Other forms, such as colour names or "#FFF", are refused.
std::optional<uint32_t> parse_color(std::string_view value, uint32_t nonePixel) {
    if (equal_ignoring_case(value, "None")) {
        return nonePixel;
    }
    if (value.size() != 7 || value[0] != '#') {
        return std::nullopt;
    }
    unsigned rgb = 0;
    const auto [end, error] = std::from_chars(value.data() + 1, value.data() + 7, rgb, 16);
    if (error != std::errc() || end != value.data() + 7) {
        return std::nullopt;
    }
    return 0xFF000000u | rgb;
}

// The key is the line's first chars; then pairs of a context and a colour, of which "c" is used.
bool parse_color_line(const char* line, int charsPerPixel, uint32_t nonePixel,
                      std::map<std::string, uint32_t>& colors) {
    if (!line || std::strlen(line) < static_cast<size_t>(charsPerPixel)) {
        return false;
    }
    const std::string_view text(line);
    // The key is cut off by position before splitting into words, because it may itself contain
    // spaces.
    const std::vector<std::string_view> fields = words(text.substr(charsPerPixel));
    // Stepping by pairs keeps a value from being taken for a context: in "s c c #FF0000" the first
    // "c" belongs to "s". The first "c" context decides the result, and a repeated key replaces
    // the earlier colour.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i] == "c") {
            const std::optional<uint32_t> pixel = parse_color(fields[i + 1], nonePixel);
            if (pixel) {
                colors[std::string(text.substr(0, charsPerPixel))] = *pixel;
            }
            return pixel.has_value();
        }
    }
    return false;
}

bool parse_row(const char* line, int y, const Header& header, const std::map<std::string, uint32_t>& colors,
               PixelSurface& picture) {
    const size_t length = static_cast<size_t>(header.width) * header.charsPerPixel;
    // The length must match exactly, for example 32 characters for 16 pixels of 2 characters,
    // which keeps the key reads below inside the line.
    if (!line || std::strlen(line) != length) {
        return false;
    }
    for (int x = 0; x < header.width; ++x) {
        const auto color = colors.find(std::string(line + x * header.charsPerPixel, header.charsPerPixel));
        if (color == colors.end()) {
            return false;
        }
        picture.set(x, y, color->second);
    }
    return true;
}

}  // namespace

// The array carries no length of its own, so it must hold 1 + colours + height entries as its
// header states.
std::optional<PixelSurface> parse_xpm(const char* const* lines, uint32_t nonePixel) {
    const std::optional<Header> header = lines ? parse_header(lines[0]) : std::nullopt;
    if (!header) {
        return std::nullopt;
    }
    std::map<std::string, uint32_t> colors;
    for (int i = 0; i < header->colors; ++i) {
        if (!parse_color_line(lines[1 + i], header->charsPerPixel, nonePixel, colors)) {
            return std::nullopt;
        }
    }
    // The fill value does not show in a finished picture, since each accepted row sets its full
    // width.
    PixelSurface picture(header->width, header->height, 0);
    for (int y = 0; y < header->height; ++y) {
        if (!parse_row(lines[1 + header->colors + y], y, *header, colors, picture)) {
            return std::nullopt;
        }
    }
    return picture;
}
