#include "platform/gdi/pixel_surface.h"

#include <algorithm>

namespace {

// Surfaces are window client areas and resource pictures; a bigger request is bad input.
constexpr int MAX_SIDE = 8192;

int clamp_side(int side) {
    return std::clamp(side, 0, MAX_SIDE);
}

// The offsets [first, last) of a run of `count` that fall inside both a source and a destination
// line, the run starting at `from` in the one and at `to` in the other.
struct Span {
    int first;
    int last;
};
Span overlap(int count, int from, int fromSize, int to, int toSize) {
    const int64_t first = std::max<int64_t>({0, -int64_t{from}, -int64_t{to}});
    const int64_t last = std::min<int64_t>({count, int64_t{fromSize} - from, int64_t{toSize} - to});
    return last > first ? Span{static_cast<int>(first), static_cast<int>(last)} : Span{0, 0};
}

}  // namespace

PixelSurface::PixelSurface(int width, int height, uint32_t fill)
    : width_(clamp_side(width)),
      height_(clamp_side(height)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

uint32_t PixelSurface::pixel(int x, int y) const {
    return inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
}

void PixelSurface::set(int x, int y, uint32_t pixel) {
    if (inside(x, y)) {
        pixels_[static_cast<size_t>(y) * width_ + x] = pixel;
    }
}

void PixelSurface::invert(int x, int y) {
    if (inside(x, y)) {
        pixels_[static_cast<size_t>(y) * width_ + x] ^= 0x00FFFFFFu;
    }
}

void PixelSurface::fill(const RECT& rect, uint32_t pixel) {
    const int left = std::clamp(rect.left, 0, width_);
    const int right = std::clamp(rect.right, left, width_);
    const int top = std::clamp(rect.top, 0, height_);
    const int bottom = std::clamp(rect.bottom, top, height_);
    if (top == bottom || left == right) {
        return;
    }
    // The first row grows by copying itself and the others are copies of it: block copies are many
    // times cheaper than a loop over pixels, and a long list repaints its rows for every change.
    const auto first = pixels_.begin() + static_cast<ptrdiff_t>(top) * width_ + left;
    const int count = right - left;
    int done = std::min(count, 16);
    std::fill(first, first + done, pixel);
    for (; done < count; done *= 2) {
        std::copy_n(first, std::min(done, count - done), first + done);
    }
    for (int y = top + 1; y < bottom; ++y) {
        std::copy_n(first, right - left, first + static_cast<ptrdiff_t>(y - top) * width_);
    }
}

void PixelSurface::resize(int width, int height, uint32_t fill) {
    if (clamp_side(width) == width_ && clamp_side(height) == height_) {
        return;
    }
    PixelSurface resized(width, height, fill);
    resized.copy_from(*this, 0, 0, width_, height_, 0, 0);
    *this = std::move(resized);
}

void PixelSurface::copy_from(const PixelSurface& source, int sourceX, int sourceY, int width, int height,
                             int x, int y) {
    if (&source == this) {
        const PixelSurface copy = source;
        copy_from(copy, sourceX, sourceY, width, height, x, y);
        return;
    }
    const Span columns = overlap(width, sourceX, source.width_, x, width_);
    const Span rows = overlap(height, sourceY, source.height_, y, height_);
    const int count = columns.last - columns.first;
    for (int row = rows.first; row < rows.last; ++row) {
        const size_t from = static_cast<size_t>(sourceY + row) * source.width_ + (sourceX + columns.first);
        const size_t to = static_cast<size_t>(y + row) * width_ + (x + columns.first);
        std::copy_n(source.pixels_.begin() + from, count, pixels_.begin() + to);
    }
}

void PixelSurface::stretch_from(const PixelSurface& source, const RECT& from, const RECT& to) {
    if (&source == this) {
        const PixelSurface copy = source;
        stretch_from(copy, from, to);
        return;
    }
    const int width = to.right - to.left;
    const int height = to.bottom - to.top;
    const int sourceWidth = from.right - from.left;
    const int sourceHeight = from.bottom - from.top;
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    for (int row = 0; row < height; ++row) {
        const int sourceY = from.top + row * sourceHeight / height;
        for (int column = 0; column < width; ++column) {
            const int sourceX = from.left + column * sourceWidth / width;
            if (source.inside(sourceX, sourceY)) {
                set(to.left + column, to.top + row, source.pixel(sourceX, sourceY));
            }
        }
    }
}
