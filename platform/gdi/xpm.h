// Reads the XPM pictures compiled into resources/.
#pragma once

#include <optional>

#include "platform/gdi/pixel_surface.h"

// The header "width height colours chars-per-pixel", one line per colour ("<chars> c #RRGGBB" or
// "<chars> c None"), then one line per row. The array must hold as many lines as the header says;
// everything else is checked. "None" becomes `nonePixel`.
std::optional<PixelSurface> parse_xpm(const char* const* lines, uint32_t nonePixel);
