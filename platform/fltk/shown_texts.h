// The texts that a window's backing store shows. The drawing layer records text without its glyphs,
// so the display draws it over the pixels; a text stays until a later fill, picture or text covers
// its line, as it would stay on the original platform until painted over.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_window.h"

struct ShownText {
    RECT box;
    COLORREF color;
    LOGFONT font;
    std::vector<std::string> pieces;  // tabbed text: the pieces between tabs
    std::vector<int> pieceX;          // and where each one starts
};

class ShownTexts {
  public:
    // Takes the records in the order they were drawn.
    void take(const std::vector<DrawRecord>& records);
    void clear() { texts_.clear(); }
    const std::vector<ShownText>& texts() const { return texts_; }

  private:
    void cover(const RECT& area);

    std::vector<ShownText> texts_;
};
