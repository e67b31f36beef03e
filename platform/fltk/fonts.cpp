/*
 * Maps a logical font to one of three FLTK families plus size, and everything else builds on that
 * mapping: the metrics, the text widths and the dialog font. Measuring sets FLTK's current font
 * first, because its measuring calls read that global state. The plain label type hands the text
 * to an optional watcher just before drawing it, which is how menu tracking learns what is being
 * shown.
 */
#include "platform/fltk/fonts.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "platform/fltk/text_encoding.h"
#include "platform/kernel/letter_case.h"

namespace {

constexpr int DEFAULT_EM = 10;
constexpr int MAX_SIZE = 200;

// The name may fill its array without a terminator, so the length is bounded by LF_FACESIZE. The
// word must be given in lower case, since the face is lowered before the search.
bool face_mentions(const LOGFONT& font, const char* word) {
    const std::string face =
        lower_case(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
    return face.find(word) != std::string::npos;
}

Fl_Font family_of(const LOGFONT& font) {
    if (face_mentions(font, "courier") || face_mentions(font, "fixed") || face_mentions(font, "terminal")) {
        return FL_COURIER;
    }
    if (face_mentions(font, "times") || face_mentions(font, "roman")) {
        return FL_TIMES;
    }
    return FL_HELVETICA;
}

// As the built-in table reads lfHeight: negative a character height, positive a cell height.
int character_height(const LOGFONT& font) {
    // Negating in 64 bits keeps the lowest int from overflowing before the cap at MAX_SIZE.
    if (font.lfHeight < 0) {
        return static_cast<int>(std::min<long long>(-static_cast<long long>(font.lfHeight), MAX_SIZE));
    }
    // A cell height is scaled by 10/13 with rounding: 16 gives 166 / 13 = 12.
    if (font.lfHeight > 0) {
        return std::max((std::min(font.lfHeight, MAX_SIZE) * 10 + 6) / 13, 1);
    }
    return DEFAULT_EM;
}

class DisplayMeasurer : public FontMeasurer {
  public:
    TEXTMETRIC metrics(const LOGFONT& font) const override {
        const DisplayFont shown = display_font_for(font);
        // The weight is part of the key although the face already tells bold from regular, because
        // tmWeight reports the weight asked for.
        const auto key = std::make_tuple(shown.face, shown.size, font.lfWeight);
        auto it = cache_.find(key);
        if (it != cache_.end()) {
            return it->second;
        }
        fl_font(shown.face, shown.size);
        TEXTMETRIC tm{};
        tm.tmHeight = fl_height();
        // Capping the descent at the height keeps the ascent from going negative.
        tm.tmDescent = std::min(fl_descent(), tm.tmHeight);
        tm.tmAscent = tm.tmHeight - tm.tmDescent;
        tm.tmInternalLeading = std::max(tm.tmHeight - shown.size, 0);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        tm.tmAveCharWidth = std::max(static_cast<int>(fl_width(alphabet) / 52 + 0.5), 1);
        tm.tmMaxCharWidth = std::max(static_cast<int>(fl_width("W") + 0.5), 1);
        tm.tmWeight = font.lfWeight > 0 ? font.lfWeight : FW_NORMAL;
        cache_.emplace(key, tm);
        return tm;
    }

    int text_width(const LOGFONT& font, std::string_view text) const override {
        if (text.empty()) {
            return 0;
        }
        const DisplayFont shown = display_font_for(font);
        fl_font(shown.face, shown.size);
        const std::string utf8 = utf8_shown(text);
        return static_cast<int>(fl_width(utf8.data(), static_cast<int>(utf8.size())) + 0.5);
    }

  private:
    mutable std::map<std::tuple<Fl_Font, Fl_Fontsize, int>, TEXTMETRIC> cache_;
};

LabelWatcher labelWatcher = nullptr;

void draw_plain(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
    if (labelWatcher) {
        labelWatcher(label->value, static_cast<Fl_Color>(label->color));
    }
    fl_font(label->font, label->size);
    fl_color(static_cast<Fl_Color>(label->color));
    // The final 0 turns off symbol drawing, so an '@' stays a character; measure_plain passes the
    // same 0 so that both agree.
    fl_draw(label->value, x, y, w, h, align, label->image, 0);
}

void measure_plain(const Fl_Label* label, int& w, int& h) {
    fl_font(label->font, label->size);
    w = 0;
    h = 0;
    fl_measure(label->value, w, h, 0);
}

}  // namespace

DisplayFont display_font_for(const LOGFONT& font) {
    Fl_Font face = family_of(font);
    // FLTK numbers the bold and italic variants of a family right after its regular face.
    if (font.lfWeight >= 600) {
        face += FL_BOLD;
    }
    if (font.lfItalic) {
        face += FL_ITALIC;
    }
    return DisplayFont{face, character_height(font)};
}

DisplayFont dialog_font() {
    // At 96 dots per inch this is 8 * 96 / 72 = 10 pixels; the face name matches no family word
    // and so becomes Helvetica.
    LOGFONT font{};
    font.lfHeight = -(8 * GetDeviceCaps(nullptr, LOGPIXELSY) / 72);
    font.lfWeight = FW_NORMAL;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    return display_font_for(font);
}

const FontMeasurer& display_font_measurer() {
    static const DisplayMeasurer measurer;
    return measurer;
}

void register_plain_label() {
    Fl::set_labeltype(PLAIN_LABEL, draw_plain, measure_plain);
}

void watch_plain_labels(LabelWatcher watcher) {
    labelWatcher = watcher;
}
