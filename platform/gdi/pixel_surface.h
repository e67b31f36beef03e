// A rectangle of 32-bit pixels, 0xAARRGGBB, the form a display backend blits. Drawing writes opaque
// pixels; only icons carry transparent ones (alpha 0). Every write is clipped to the surface.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

constexpr uint32_t opaque_pixel(COLORREF color) {
    return 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}
constexpr COLORREF color_of_pixel(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
constexpr uint32_t TRANSPARENT_PIXEL = 0;

class PixelSurface {
  public:
    PixelSurface() = default;
    PixelSurface(int width, int height, uint32_t fill);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const;  // 0 outside
    COLORREF color_at(int x, int y) const { return color_of_pixel(pixel(x, y)); }

    void set(int x, int y, uint32_t pixel);
    void invert(int x, int y);  // keeps alpha
    void fill(const RECT& rect, uint32_t pixel);
    // Keeps the pixels both sizes share; new ones get the fill.
    void resize(int width, int height, uint32_t fill);
    // Copies a width x height block; the source may be this surface.
    void copy_from(const PixelSurface& source, int sourceX, int sourceY, int width, int height, int x, int y);

    // Copies the block `from` onto the block `to`, each target pixel from the source pixel it falls on.
    void stretch_from(const PixelSurface& source, const RECT& from, const RECT& to);

  private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};
