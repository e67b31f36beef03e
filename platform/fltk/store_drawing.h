// Draws what a window's backing store shows: its pixels, then its texts with the FLTK font that
// matches each recorded font. Called from FLTK draw() methods only.
#pragma once

#include "platform/fltk/geometry.h"
#include "platform/fltk/shown_texts.h"
#include "platform/gdi/pixel_surface.h"

// The store's top-left corner goes to (box.x, box.y); nothing is drawn outside `box`.
void draw_store(const PixelSurface* pixels, const ShownTexts& texts, const Box& box);
