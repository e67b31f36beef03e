/*
 * Replays drawing records in order to keep the list of texts still visible. Each painting record
 * first removes the texts it covers, and a text record then adds its own, so the list stays in
 * drawing order.
 */
#include "platform/fltk/shown_texts.h"

#include <algorithm>

#include "platform/gdi/gdi_state.h"

namespace {

bool paints_area(const DrawRecord& record) {
    switch (record.kind) {
        case DrawKind::FillRect:
        case DrawKind::Rectangle:
            // An outline alone leaves the text inside it readable.
            return record.filled;
        case DrawKind::BitBlt:
        case DrawKind::Text:
        case DrawKind::TabbedText:
            return true;
        default:
            return false;
    }
}

// Over half of the text's height and any of its width: a shorter text in the same place covers
// all of a longer one, and a fill of the next row covers nothing.
bool covers(const RECT& area, const RECT& text) {
    const int overlapX = std::min(area.right, text.right) - std::max(area.left, text.left);
    const int overlapY = std::min(area.bottom, text.bottom) - std::max(area.top, text.top);
    const int height = text.bottom - text.top;
    // Exactly half is enough: for a text from 0 to 16, a fill from 8 to 24 overlaps by 8 and
    // covers it, while one from 16 to 32 does not.
    return overlapX > 0 && overlapY > 0 && 2 * overlapY >= height;
}

LOGFONT font_of(HFONT font) {
    const GdiObject* object = find_object(font);
    if (object && object->kind == ObjectKind::Font) {
        return object->font;
    }
    // A handle that is not a font falls back to the stock system font.
    return find_object(GetStockObject(SYSTEM_FONT))->font;
}

ShownText shown_text(const DrawRecord& record) {
    ShownText text{record.rect, record.color, font_of(record.font), {}, {}};
    if (record.kind != DrawKind::TabbedText) {
        text.pieces.push_back(record.text);
        text.pieceX.push_back(record.rect.left);
        return text;
    }
    size_t start = 0;
    for (int x : record.pieceX) {
        const size_t tab = record.text.find('\t', start);
        // After the last tab the length is npos, which takes the rest of the string.
        text.pieces.push_back(record.text.substr(start, tab == std::string::npos ? tab : tab - start));
        text.pieceX.push_back(x);
        if (tab == std::string::npos) {
            break;
        }
        start = tab + 1;
    }
    return text;
}

}  // namespace

void ShownTexts::take(const std::vector<DrawRecord>& records) {
    for (const DrawRecord& record : records) {
        if (paints_area(record)) {
            // Has to come before the text is added, or the text would remove itself. Drawing a
            // line again thus replaces the old text and does not stack a second one on it.
            cover(record.rect);
        }
        if ((record.kind == DrawKind::Text || record.kind == DrawKind::TabbedText) && !record.text.empty()) {
            texts_.push_back(shown_text(record));
        }
    }
}

void ShownTexts::cover(const RECT& area) {
    std::erase_if(texts_, [&](const ShownText& text) { return covers(area, text.box); });
}
