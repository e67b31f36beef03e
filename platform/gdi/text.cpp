// Text output and measuring. Output is recorded with its position and extent; in OPAQUE mode the
// extent is filled with the background colour. Glyphs are not rasterised yet.
#include <algorithm>
#include <span>
#include <string_view>

#include "platform/gdi/font_metrics.h"
#include "platform/gdi/gdi_state.h"

namespace {

// The count alone sets the length; no terminator is looked for. Null text or a count of zero or
// less becomes an empty view.
std::string_view text_of(const char* text, int count) {
    return text && count > 0 ? std::string_view(text, static_cast<size_t>(count)) : std::string_view();
}

std::span<const int> stops_of(const int* stops, int count) {
    return stops && count > 0 ? std::span<const int>(stops, static_cast<size_t>(count))
                              : std::span<const int>();
}

// Rounds towards minus infinity, where C++ division rounds towards zero: -7 / 4 is -1 with a
// remainder, and the signs differ, so the result is -2.
long long floor_div(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The rule of gdi.h: the first stop past x, then stops at the distance of the last two.
long long next_tab_stop(long long x, int origin, std::span<const int> stops, int defaultInterval) {
    // Stops are measured from the origin, not from the start of the text. The comparison below is
    // strict, so a position exactly on a stop moves on to the next one. With origin 10 and stops
    // 40 and 100, x = 50 is 40 from the origin and goes to 110.
    const long long relative = x - origin;
    for (int stop : stops) {
        if (stop > relative) {
            return origin + static_cast<long long>(stop);
        }
    }
    const long long last = stops.empty() ? 0 : stops.back();
    // A single stop counts from 0, so it repeats at its own distance.
    const long long before = stops.size() >= 2 ? stops[stops.size() - 2] : 0;
    long long interval = last - before;
    // Equal or descending last stops would give a step that does not advance, so the default is
    // used, raised to at least 1 to keep the division valid.
    if (stops.empty() || interval <= 0) {
        interval = std::max(defaultInterval, 1);
    }
    // Continuing the example, x = 130 is 120 from the origin and the interval is 60, so the result
    // is 10 + 100 + 60 = 170. Without stops, x may lie left of the origin; flooring then makes -5
    // go to the origin itself rather than a whole interval past it.
    return origin + last + (floor_div(relative - last, interval) + 1) * interval;
}

struct TabbedLayout {
    std::vector<int> pieceX;  // where each piece between tabs starts
    int width = 0;
};

int to_int(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Splits the text at tabs, so n tabs give n + 1 pieces, some of them possibly empty. The position
// is summed in 64 bits and narrowed by to_int only when stored, and the width includes the gaps
// that the tabs leave.
TabbedLayout layout_tabbed(const LOGFONT& font, std::string_view text, int x, int tabOrigin,
                           std::span<const int> stops) {
    const FontMeasurer& measurer = font_measurer();
    const int defaultInterval = 8 * measurer.metrics(font).tmAveCharWidth;
    TabbedLayout layout;
    long long position = x;
    for (size_t start = 0;;) {
        const size_t tab = text.find('\t', start);
        layout.pieceX.push_back(to_int(position));
        position +=
            measurer.text_width(font, text.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            break;
        }
        position = next_tab_stop(position, tabOrigin, stops, defaultInterval);
        start = tab + 1;
    }
    layout.width = to_int(position - x);
    return layout;
}

// The width goes in the low word and the height in the high word. Without the clamp a width of
// 70000 would wrap to 4464; it is reported as 65535 instead.
DWORD extent(int width, int height) {
    return MAKELONG(std::clamp(width, 0, 0xFFFF), std::clamp(height, 0, 0xFFFF));
}

int text_height(const DeviceContext& dc) {
    return font_measurer().metrics(dc_font(dc)).tmHeight;
}

// Fills the box behind OPAQUE text and makes the record both kinds of output share.
DrawRecord draw_text(const DeviceContext& dc, DrawKind kind, int x, int y, std::string_view text, int width) {
    const RECT box{x, y, x + width, y + text_height(dc)};
    PixelSurface* surface = dc_surface(dc);
    if (surface && dc.bkMode == OPAQUE) {
        surface->fill(box, opaque_pixel(dc.bkColor));
    }
    // The record is made even when there is no surface to fill. It copies the text, so it does not
    // depend on the caller's buffer afterwards.
    return DrawRecord{.kind = kind,
                      .rect = box,
                      .color = dc.textColor,
                      .backColor = dc.bkColor,
                      .bkMode = dc.bkMode,
                      .font = dc.font,
                      .text = std::string(text)};
}

}  // namespace

BOOL TextOut(HDC handle, int x, int y, const char* text, int count) {
    const DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return FALSE;
    }
    const std::string_view string = text_of(text, count);
    const int width = font_measurer().text_width(dc_font(*dc), string);
    record_drawing(*dc, draw_text(*dc, DrawKind::Text, x, y, string, width));
    return TRUE;
}

LONG TabbedTextOut(HDC handle, int x, int y, const char* text, int count, int tabCount, const int* tabStops,
                   int tabOrigin) {
    const DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return 0;
    }
    const std::string_view string = text_of(text, count);
    const std::span<const int> stops = stops_of(tabStops, tabCount);
    // The layout comes first because the background box needs the full width. Moving pieceX out
    // later leaves layout.width intact for the return value.
    TabbedLayout layout = layout_tabbed(dc_font(*dc), string, x, tabOrigin, stops);
    DrawRecord record = draw_text(*dc, DrawKind::TabbedText, x, y, string, layout.width);
    record.tabStops.assign(stops.begin(), stops.end());
    record.tabOrigin = tabOrigin;
    record.pieceX = std::move(layout.pieceX);
    record_drawing(*dc, std::move(record));
    return static_cast<LONG>(extent(layout.width, text_height(*dc)));
}

DWORD GetTextExtent(HDC handle, const char* text, int count) {
    const DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return 0;
    }
    return extent(font_measurer().text_width(dc_font(*dc), text_of(text, count)), text_height(*dc));
}

// Measures from x = 0 with the tab origin at 0. TabbedTextOut can return another width for the
// same text: a lone tab with a stop at 40 measures 40 here, but 30 when drawn at x = 10 with
// origin 0.
DWORD GetTabbedTextExtent(HDC handle, const char* text, int count, int tabCount, const int* tabStops) {
    const DeviceContext* dc = find_dc(handle);
    if (!dc) {
        return 0;
    }
    const TabbedLayout layout =
        layout_tabbed(dc_font(*dc), text_of(text, count), 0, 0, stops_of(tabStops, tabCount));
    return extent(layout.width, text_height(*dc));
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
    const DeviceContext* dc = find_dc(handle);
    if (!dc || !metrics) {
        return FALSE;
    }
    *metrics = font_measurer().metrics(dc_font(*dc));
    return TRUE;
}
