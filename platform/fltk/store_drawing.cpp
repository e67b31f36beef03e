/*
 * Paints a window's backing store into a box of an FLTK window. Under a clip to that box, the
 * pixels go down first, converted line by line as FLTK asks for them, and the recorded texts
 * follow. The order matters, because the pixels or the white fill would cover texts drawn earlier.
 */
#include "platform/fltk/store_drawing.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "platform/fltk/fonts.h"
#include "platform/fltk/text_encoding.h"

namespace {

// FLTK asks for one line at a time; the store keeps 0xAARRGGBB words.
void convert_line(void* data, int x, int y, int width, uchar* out) {
    const PixelSurface& pixels = *static_cast<const PixelSurface*>(data);
    // Rows lie a full surface width apart even when the box is narrower: a 100 pixel store in an
    // 80 pixel box still steps by 100.
    const uint32_t* row = pixels.pixels().data() + static_cast<size_t>(y) * pixels.width();
    for (int i = 0; i < width; ++i) {
        const uint32_t pixel = row[x + i];
        out[3 * i] = static_cast<uchar>(pixel >> 16);
        out[3 * i + 1] = static_cast<uchar>(pixel >> 8);
        out[3 * i + 2] = static_cast<uchar>(pixel);
    }
}

// A store smaller than the box (not painted since the window grew) leaves white, as a fresh one is.
void draw_pixels(const PixelSurface* pixels, const Box& box) {
    const int width = pixels ? std::min(box.w, pixels->width()) : 0;
    const int height = pixels ? std::min(box.h, pixels->height()) : 0;
    if (width < box.w || height < box.h) {
        fl_rectf(box.x, box.y, box.w, box.h, FL_WHITE);
    }
    if (width > 0 && height > 0) {
        fl_draw_image(convert_line, const_cast<PixelSurface*>(pixels), box.x, box.y, width, height, 3);
    }
}

void draw_text(const ShownText& text, const Box& box) {
    const DisplayFont font = display_font_for(text.font);
    fl_font(font.face, font.size);
    fl_color(GetRValue(text.color), GetGValue(text.color), GetBValue(text.color));
    // FLTK draws from the baseline, and both metrics belong to the font set above. Top 10, height
    // 16 and descent 4 give box.y + 22.
    const int baseline = box.y + text.box.top + fl_height() - fl_descent();
    for (size_t i = 0; i < text.pieces.size(); ++i) {
        const std::string utf8 = utf8_shown(text.pieces[i]);
        // Each piece starts at its recorded x, so differing font widths don't add up along the
        // line.
        fl_draw(utf8.data(), static_cast<int>(utf8.size()), box.x + text.pieceX[i], baseline);
    }
}

}  // namespace

void draw_store(const PixelSurface* pixels, const ShownTexts& texts, const Box& box) {
    fl_push_clip(box.x, box.y, box.w, box.h);
    draw_pixels(pixels, box);
    for (const ShownText& text : texts.texts()) {
        draw_text(text, box);
    }
    fl_pop_clip();
}
