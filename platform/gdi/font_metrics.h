// Text measuring behind one small interface: the built-in table needs no display and gives the same
// figures everywhere; a display backend may install a measurer that asks real fonts.
#pragma once

#include <string_view>

#include "platform/gdi/gdi.h"

class FontMeasurer {
  public:
    virtual ~FontMeasurer() = default;
    virtual TEXTMETRIC metrics(const LOGFONT& font) const = 0;
    virtual int text_width(const LOGFONT& font, std::string_view text) const = 0;  // tabs are glyphs here
};

const FontMeasurer& font_measurer();
void set_font_measurer(const FontMeasurer* measurer);  // nullptr: back to the built-in table
