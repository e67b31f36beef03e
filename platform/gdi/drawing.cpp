// Lines, rectangles and block copies: pixels into the DC's surface, a record for window DCs.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gdi/gdi_state.h"

namespace {

// Wide pens draw with a square nib centred on the line.
void plot(PixelSurface& surface, int x, int y, int width, uint32_t pixel) {
    // The division rounds towards zero, so an even width has its extra pixel to the right and
    // below: width 3 covers x - 1 to x + 1, width 2 covers x and x + 1.
    const int from = -(width - 1) / 2;
    surface.fill(RECT{x + from, y + from, x + from + width, y + from + width}, pixel);
}

// Coordinates are 16-bit, as on the original platform; this also bounds the work of one line.
POINT coordinate(POINT p) {
    return POINT{std::clamp(p.x, -32768, 32767), std::clamp(p.y, -32768, 32767)};
}

// Bresenham from the start up to, not including, the end point.
void draw_line(PixelSurface& surface, POINT start, POINT end, const GdiObject& pen) {
    const POINT from = coordinate(start);
    const POINT to = coordinate(end);
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    const uint32_t pixel = opaque_pixel(pen.color);
    // dx is kept positive and dy negative, so their sum weighs both axes. From (0,0) to (3,1) the
    // error starts at 3 - 1 = 2, and the loop plots (0,0), (1,0) and (2,1), then stops at (3,1)
    // without plotting it. Equal start and end points draw nothing.
    int error = dx + dy;
    for (POINT p = from; p.x != to.x || p.y != to.y;) {
        plot(surface, p.x, p.y, pen.penWidth, pixel);
        // Taken once per step, so that both tests below judge the same error even after the first
        // one has changed it; a diagonal step passes both.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            p.y += stepY;
        }
    }
}

// The border grows inwards from the rectangle's edges. The strips overlap at the corners, which
// does no harm with a solid colour.
void frame(PixelSurface& surface, const RECT& rect, int width, uint32_t pixel) {
    surface.fill(RECT{rect.left, rect.top, rect.right, rect.top + width}, pixel);
    surface.fill(RECT{rect.left, rect.bottom - width, rect.right, rect.bottom}, pixel);
    surface.fill(RECT{rect.left, rect.top, rect.left + width, rect.bottom}, pixel);
    surface.fill(RECT{rect.right - width, rect.top, rect.right, rect.bottom}, pixel);
}

// Every other pixel of the border from the top left corner on, each one once, so that a second call
// restores the first.
void invert_dotted_border(PixelSurface& surface, const RECT& rect) {
    auto dot = [&](int x, int y) {
        // The parity counts from the top left corner, in 64 bits so that extreme coordinates
        // cannot overflow. For a rectangle from (10,10) to (14,13), the top row gets dots at x =
        // 10 and 12, and the right column gets one at (13,11), where 3 + 1 is even.
        if ((static_cast<long long>(x) - rect.left + y - rect.top) % 2 == 0) {
            surface.invert(x, y);
        }
    };
    const int lastX = rect.right - 1;
    const int lastY = rect.bottom - 1;
    // The range is cut to just around the surface, so a huge rectangle costs no more steps than
    // the surface has columns.
    for (int x = std::max(rect.left, -1); x <= std::min(lastX, surface.width()); ++x) {
        dot(x, rect.top);
        // In a rectangle one pixel tall the top and bottom rows are the same, and inverting it
        // twice would erase the dots. The test on lastX below does the same for one pixel of
        // width.
        if (lastY != rect.top) {
            dot(x, lastY);
        }
    }
    // The first and last rows are left out because the loop above has already dotted the corners.
    for (int y = std::max(rect.top + 1, -1); y <= std::min(lastY - 1, surface.height()); ++y) {
        dot(rect.left, y);
        if (lastX != rect.left) {
            dot(lastX, y);
        }
    }
}

struct Target {
    DeviceContext* dc;
    PixelSurface* surface;  // nullptr when the DC draws nowhere
};

Target target(HDC handle) {
    DeviceContext* dc = find_dc(handle);
    return {dc, dc ? dc_surface(*dc) : nullptr};
}

// A handle to another kind of object gives nullptr, so FillRect and FrameRect fail when they are
// passed a pen.
const GdiObject* brush_object(HBRUSH brush) {
    const GdiObject* object = find_object(brush);
    return object && object->kind == ObjectKind::Brush ? object : nullptr;
}

}  // namespace

DWORD MoveTo(HDC handle, int x, int y) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return 0;
    }
    const POINT previous = std::exchange(dc->position, POINT{x, y});
    // The old position is packed with x in the low word and y in the high word, so only the low 16
    // bits of each survive.
    return MAKELONG(previous.x, previous.y);
}

BOOL LineTo(HDC handle, int x, int y) {
    const auto [dc, surface] = target(handle);
    if (!dc) {
        return FALSE;
    }
    // The position moves even when no pixel is drawn. Since draw_line leaves out the end point,
    // the next LineTo starts on that pixel and joined lines plot it once.
    const POINT from = std::exchange(dc->position, POINT{x, y});
    const GdiObject* pen = find_object(dc->pen);
    if (surface && !pen->hollow) {
        draw_line(*surface, from, POINT{x, y}, *pen);
    }
    record_drawing(
        *dc,
        DrawRecord{
            .kind = DrawKind::Line, .rect = {from.x, from.y, x, y}, .color = pen->color, .pen = dc->pen});
    return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    const auto [dc, surface] = target(handle);
    const GdiObject* object = brush_object(brush);
    if (!dc || !rect || !object) {
        return 0;
    }
    // A hollow brush paints nothing, yet the call succeeds and is recorded with filled set to
    // false.
    if (surface && !object->hollow) {
        surface->fill(*rect, opaque_pixel(object->color));
    }
    record_drawing(*dc, DrawRecord{.kind = DrawKind::FillRect,
                                   .rect = *rect,
                                   .color = object->color,
                                   .brush = brush,
                                   .filled = !object->hollow});
    return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
    const auto [dc, surface] = target(handle);
    const GdiObject* object = brush_object(brush);
    if (!dc || !rect || !object) {
        return 0;
    }
    // An empty rectangle has to be kept from frame: with left and right both 5, its left strip
    // would still paint column 5.
    if (surface && !object->hollow && rect->right > rect->left && rect->bottom > rect->top) {
        frame(*surface, *rect, 1, opaque_pixel(object->color));
    }
    record_drawing(
        *dc, DrawRecord{.kind = DrawKind::FrameRect, .rect = *rect, .color = object->color, .brush = brush});
    return 1;
}

void DrawFocusRect(HDC handle, const RECT* rect) {
    const auto [dc, surface] = target(handle);
    if (!dc || !rect) {
        return;
    }
    if (surface && rect->right > rect->left && rect->bottom > rect->top) {
        invert_dotted_border(*surface, *rect);
    }
    record_drawing(*dc, DrawRecord{.kind = DrawKind::FocusRect, .rect = *rect});
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    const auto [dc, surface] = target(handle);
    if (!dc) {
        return FALSE;
    }
    const GdiObject* pen = find_object(dc->pen);
    const GdiObject* brush = find_object(dc->brush);
    const RECT rect{left, top, right, bottom};
    if (surface && right > left && bottom > top) {
        // The fill covers the whole rectangle and the border goes over it, so the order matters:
        // filling last would wipe out the pen's frame.
        if (!brush->hollow) {
            surface->fill(rect, opaque_pixel(brush->color));
        }
        if (!pen->hollow) {
            frame(*surface, rect, pen->penWidth, opaque_pixel(pen->color));
        }
    }
    record_drawing(*dc, DrawRecord{.kind = DrawKind::Rectangle,
                                   .rect = rect,
                                   .color = pen->color,
                                   .backColor = brush->color,
                                   .brush = dc->brush,
                                   .filled = !brush->hollow,
                                   .pen = dc->pen});
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    const auto [dc, surface] = target(dest);
    const auto [sourceDc, sourceSurface] = target(source);
    // Plain copying is the only raster operation carried out; any other fails before a pixel or a
    // record is made. A DC without a surface is no failure: the pixels are skipped and the call is
    // still recorded.
    if (!dc || !sourceDc || rop != SRCCOPY) {
        return FALSE;
    }
    if (surface && sourceSurface && width > 0 && height > 0) {
        surface->copy_from(*sourceSurface, sourceX, sourceY, width, height, x, y);
    }
    // The record names the source bitmap only when the source is a memory DC; a copy from a window
    // DC is recorded with a null bitmap.
    record_drawing(*dc, DrawRecord{.kind = DrawKind::BitBlt,
                                   .rect = {x, y, x + width, y + height},
                                   .bitmap = sourceDc->memory ? sourceDc->bitmap : nullptr,
                                   .source = {sourceX, sourceY}});
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    const auto [dc, surface] = target(dest);
    const auto [sourceDc, sourceSurface] = target(source);
    if (!dc || !sourceDc || rop != SRCCOPY) {
        return FALSE;
    }
    if (surface && sourceSurface) {
        surface->stretch_from(*sourceSurface,
                              RECT{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight},
                              RECT{x, y, x + width, y + height});
    }
    // Stretching is recorded with the same kind as a plain copy: the record holds the destination
    // rectangle and the source corner, but not the source's size.
    record_drawing(*dc, DrawRecord{.kind = DrawKind::BitBlt,
                                   .rect = {x, y, x + width, y + height},
                                   .bitmap = sourceDc->memory ? sourceDc->bitmap : nullptr,
                                   .source = {sourceX, sourceY}});
    return TRUE;
}
