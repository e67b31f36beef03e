// The built-in font metrics. One table serves every face: widths are those of a bold sans serif at a
// character height of 10 pixels ("MS Sans Serif" bold 8 points at 96 dpi: cell 13, ascent 11,
// average width 6, widest 11), scaled by character height for other sizes. Weight, width, italics and
// face name do not change the figures.
#include <algorithm>
#include <array>

#include "platform/gdi/font_metrics.h"

namespace {

constexpr int BASE_EM = 10;
constexpr int BASE_CELL = 13;
constexpr int BASE_ASCENT = 11;
constexpr int BASE_AVERAGE = 6;
constexpr int BASE_SPACE = 3;
constexpr int MAX_EM = 1000;

// Widths of the characters 32 to 126 at the base height.
constexpr std::array<BYTE, 95> BASE_WIDTHS = {
    3, 3, 5, 7, 6, 10, 8,  3, 4, 4,  6, 7, 3,  4, 3, 4,  // space ! " # $ % & ' ( ) * + , - . /
    6, 6, 6, 6, 6, 6,  6,  6, 6, 6,                      // 0 - 9
    3, 3, 7, 7, 7, 6,  11,                               // : ; < = > ? @
    8, 8, 8, 8, 7, 7,  8,  8, 3, 6,  8, 7, 10,           // A - M
    8, 8, 7, 8, 8, 7,  7,  8, 7, 11, 7, 7, 7,            // N - Z
    4, 4, 4, 7, 6, 4,                                    // [ \ ] ^ _ `
    6, 7, 6, 7, 6, 4,  7,  7, 3, 3,  6, 3, 9,            // a - m
    7, 7, 7, 7, 4, 6,  4,  7, 6, 9,  6, 6, 5,            // n - z
    4, 3, 4, 7,                                          // { | } ~
};
constexpr int BASE_WIDEST = 11;

// Control characters and the upper half of the character set have no entry: they measure as an
// average character, the no-break space as a space.
int base_width(unsigned char c) {
    if (c >= 32 && c <= 126) {
        return BASE_WIDTHS[c - 32];
    }
    return c == 0xA0 ? BASE_SPACE : BASE_AVERAGE;
}

int character_height(const LOGFONT& font) {
    int em = BASE_EM;
    if (font.lfHeight < 0) {
        em = static_cast<int>(std::min<long long>(-static_cast<long long>(font.lfHeight), MAX_EM));
    } else if (font.lfHeight > 0) {
        em = (std::min(font.lfHeight, MAX_EM) * BASE_EM + BASE_CELL / 2) / BASE_CELL;
    }
    return std::max(em, 1);
}

int scaled(int base, int em) {
    return std::max((base * em + BASE_EM / 2) / BASE_EM, 1);
}

class TableMeasurer : public FontMeasurer {
  public:
    TEXTMETRIC metrics(const LOGFONT& font) const override {
        const int em = character_height(font);
        TEXTMETRIC tm{};
        tm.tmHeight = scaled(BASE_CELL, em);
        tm.tmAscent = std::min(scaled(BASE_ASCENT, em), tm.tmHeight);
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
        tm.tmInternalLeading = std::max(tm.tmHeight - em, 0);
        tm.tmExternalLeading = 0;
        tm.tmAveCharWidth = scaled(BASE_AVERAGE, em);
        tm.tmMaxCharWidth = scaled(BASE_WIDEST, em);
        tm.tmWeight = font.lfWeight > 0 ? font.lfWeight : FW_NORMAL;
        return tm;
    }

    int text_width(const LOGFONT& font, std::string_view text) const override {
        const int em = character_height(font);
        long long width = 0;
        for (char c : text) {
            width += scaled(base_width(static_cast<unsigned char>(c)), em);
        }
        return static_cast<int>(std::min<long long>(width, 0x7FFFFFFF));
    }
};

const TableMeasurer TABLE_MEASURER;
const FontMeasurer* installed = nullptr;

}  // namespace

const FontMeasurer& font_measurer() {
    return installed ? *installed : TABLE_MEASURER;
}

void set_font_measurer(const FontMeasurer* measurer) {
    installed = measurer;
}
