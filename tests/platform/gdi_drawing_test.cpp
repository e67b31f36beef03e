/*
 * Draws through GDI calls and checks two results: the pixels in a window's backing store and the
 * list of draw records kept beside it. The fixture obtains a DC for a made-up window handle, reads
 * both results back by that handle, and fails a test that leaves GDI objects behind. Created pens
 * and bitmaps are therefore selected out of their DC before they are deleted. Memory DCs serve as
 * the source of a copy and as a target that must leave the window's records alone. One test works
 * without the fixture and fills a PixelSurface directly.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/gdi/pixel_surface.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
// The same grey as the stock LTGRAY_BRUSH, which the Rectangle test relies on.
constexpr COLORREF GREY = RGB(192, 192, 192);

// A window DC on a fake window of 100 x 60, dropped again after each test.
class WindowDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken before the test body creates anything, so TearDown can compare against it. An
        // absolute count would depend on what ran earlier in the process.
        objectsBefore = gdi_live_objects();
        dc = gdi_window_dc(window, 100, 60);
    }
    void TearDown() override {
        // The DC goes first, since an object still selected into it could not be deleted. The
        // count is compared last, once DC and store are gone.
        gdi_release_window_dc(dc);
        gdi_forget_window(window);
        EXPECT_EQ(gdi_live_objects(), objectsBefore);
    }
    // Must not be called after gdi_forget_window, because the surface pointer is null from then
    // on.
    COLORREF pixel(int x, int y) const { return gdi_window_surface(window)->color_at(x, y); }
    const std::vector<DrawRecord>& ops() const { return gdi_recorded_ops(window); }

    // No real window stands behind this value. It only serves as the key under which the store and
    // the records are found.
    const HWND window = handle_from_index<HWND>(0x77000077);
    HDC dc = nullptr;
    int objectsBefore = 0;
};

TEST_F(WindowDrawing, fill_rect_paints_up_to_but_not_including_the_far_edges) {
    HBRUSH grey = CreateSolidBrush(GREY);
    const RECT rect{10, 5, 20, 8};
    EXPECT_EQ(FillRect(dc, &rect, grey), 1);
    // The rectangle covers columns 10 to 19 and rows 5 to 7, so the checks sit on both sides of
    // each far edge.
    EXPECT_EQ(pixel(10, 5), GREY);
    EXPECT_EQ(pixel(19, 7), GREY);
    EXPECT_EQ(pixel(20, 7), WHITE);
    EXPECT_EQ(pixel(19, 8), WHITE);
    EXPECT_EQ(pixel(9, 5), WHITE);
    ASSERT_EQ(ops().size(), 1u);
    EXPECT_EQ(ops()[0].kind, DrawKind::FillRect);
    EXPECT_EQ(ops()[0].rect.right, 20);
    EXPECT_EQ(ops()[0].color, GREY);
    EXPECT_EQ(ops()[0].brush, grey);
    DeleteObject(grey);
}

// Wide fills are built from copies of their first pixels and first row: every pixel of the rectangle
// and none outside it, for widths around the copy steps and rectangles cut by the edges.
TEST(PixelSurfaceFill, paints_exactly_the_clipped_rectangle) {
    // The widths are 1, 16, 33, 65, 54 and 140. On the 67 x 11 surface the last three are cut to
    // 62, 50 and 7 columns, the fifth on the left and top, the sixth on the right and bottom.
    const RECT cases[] = {{0, 0, 1, 1},  {3, 2, 19, 5},   {1, 1, 34, 2},
                          {5, 0, 70, 9}, {-4, -3, 50, 4}, {60, 7, 200, 40}};
    for (const RECT& rect : cases) {
        // The surface starts filled with 1 and the rectangle is painted with 2, so a missed pixel
        // and a stray one both show.
        PixelSurface surface(67, 11, 1);
        surface.fill(rect, 2);
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                // The loops stay inside the surface, so the unclipped rectangle is enough to
                // decide what should be painted.
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                ASSERT_EQ(surface.pixel(x, y), inside ? 2u : 1u)
                    << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << " at " << x
                    << "," << y;
            }
        }
    }
}

TEST_F(WindowDrawing, palette_relative_colours_paint_their_rgb_part) {
    // The high byte 2 marks a palette-relative colour. Painting uses the lower three bytes, where
    // 0xFF in the third is full blue, while the record keeps the value as passed.
    HBRUSH blue = CreateSolidBrush(0x02FF0000);
    const RECT rect{0, 0, 50, 10};
    FillRect(dc, &rect, blue);
    EXPECT_EQ(pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(ops()[0].color, 0x02FF0000u);
    DeleteObject(blue);
}

TEST_F(WindowDrawing, fills_outside_the_store_are_clipped) {
    HBRUSH grey = CreateSolidBrush(GREY);
    // After clipping, columns 0 to 99 and rows 0 to 2 remain.
    const RECT huge{-1000000, -5, 2000000000, 3};
    FillRect(dc, &huge, grey);
    EXPECT_EQ(pixel(0, 0), GREY);
    EXPECT_EQ(pixel(99, 2), GREY);
    EXPECT_EQ(pixel(99, 3), WHITE);
    // Right and bottom lie before left and top, so the rectangle is empty. If the edges were
    // swapped into order, the pixel at 30,30 would turn grey.
    const RECT inverted{50, 50, 10, 10};
    FillRect(dc, &inverted, grey);
    EXPECT_EQ(pixel(30, 30), WHITE);
    DeleteObject(grey);
}

TEST_F(WindowDrawing, line_to_draws_from_the_current_position_without_the_end_point) {
    HPEN pen = CreatePen(PS_SOLID, 1, BLACK);
    HGDIOBJ previous = SelectObject(dc, pen);
    // MoveTo returns the former position with x in the low word and y in the high word. A new DC
    // starts at 0,0.
    EXPECT_EQ(MoveTo(dc, 0, 52), MAKELONG(0, 0));
    EXPECT_TRUE(LineTo(dc, 100, 52));
    EXPECT_EQ(pixel(0, 52), BLACK);
    EXPECT_EQ(pixel(99, 52), BLACK);
    EXPECT_EQ(pixel(50, 51), WHITE);
    EXPECT_EQ(pixel(50, 53), WHITE);

    // LineTo moved the current position to its end point 100,52, although that point itself is not
    // painted.
    EXPECT_EQ(MoveTo(dc, 30, 0), MAKELONG(100, 52));
    LineTo(dc, 30, 10);
    EXPECT_EQ(pixel(30, 9), BLACK);
    EXPECT_EQ(pixel(30, 10), WHITE);
    // Starts at 30,10, where the last line ended, and runs diagonally, so it passes through 35,15.
    LineTo(dc, 40, 20);
    EXPECT_EQ(pixel(35, 15), BLACK);

    // Three LineTo calls give three records and the MoveTo calls give none. In a line record left
    // and top hold the start, right and bottom the end.
    ASSERT_EQ(ops().size(), 3u);
    EXPECT_EQ(ops()[0].kind, DrawKind::Line);
    EXPECT_EQ(ops()[0].rect.left, 0);
    EXPECT_EQ(ops()[0].rect.top, 52);
    EXPECT_EQ(ops()[0].rect.right, 100);
    EXPECT_EQ(ops()[0].pen, pen);
    EXPECT_EQ(ops()[2].rect.left, 30);
    EXPECT_EQ(ops()[2].rect.top, 10);
    // A selected pen cannot be deleted, and a pen left over would make the count in TearDown
    // differ.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

TEST_F(WindowDrawing, null_pen_and_null_brush_draw_nothing) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 50, 0);
    const RECT rect{0, 10, 50, 20};
    FillRect(dc, &rect, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(pixel(10, 0), WHITE);
    EXPECT_EQ(pixel(10, 15), WHITE);
    // Both calls are recorded even though they leave no pixel changed, so a record does not prove
    // that something was painted.
    EXPECT_EQ(ops().size(), 2u);
}

TEST_F(WindowDrawing, frame_rect_paints_a_one_pixel_border_inside) {
    const RECT rect{1, 1, 61, 47};
    EXPECT_EQ(FrameRect(dc, &rect, GetStockObject(BLACK_BRUSH)), 1);
    // The border runs from 1,1 to 60,46, the last column and row inside the rectangle.
    EXPECT_EQ(pixel(1, 1), BLACK);
    EXPECT_EQ(pixel(60, 46), BLACK);
    EXPECT_EQ(pixel(30, 46), BLACK);
    EXPECT_EQ(pixel(60, 20), BLACK);
    EXPECT_EQ(pixel(2, 2), WHITE);
    EXPECT_EQ(pixel(61, 47), WHITE);
    EXPECT_EQ(ops()[0].kind, DrawKind::FrameRect);
}

TEST_F(WindowDrawing, focus_rect_twice_restores_the_pixels) {
    HBRUSH grey = CreateSolidBrush(GREY);
    const RECT all{0, 0, 100, 60};
    FillRect(dc, &all, grey);
    const RECT item{0, 13, 100, 26};
    DrawFocusRect(dc, &item);
    // Every other border pixel is inverted, and 192 inverted is 255 - 192 = 63. Inverting the same
    // pixels a second time brings 192 back.
    EXPECT_EQ(pixel(0, 13), RGB(63, 63, 63));
    EXPECT_EQ(pixel(1, 13), GREY);
    EXPECT_EQ(pixel(2, 13), RGB(63, 63, 63));
    EXPECT_EQ(pixel(0, 14), GREY);
    EXPECT_EQ(pixel(50, 20), GREY);
    DrawFocusRect(dc, &item);
    for (int x = 0; x < 100; ++x) {
        ASSERT_EQ(pixel(x, 13), GREY) << x;
        ASSERT_EQ(pixel(x, 25), GREY) << x;
    }
    for (int y = 13; y < 26; ++y) {
        ASSERT_EQ(pixel(0, y), GREY) << y;
        ASSERT_EQ(pixel(99, y), GREY) << y;
    }
    // One fill and two focus rectangles: the second focus call is recorded as well, although it
    // undoes the first.
    ASSERT_EQ(ops().size(), 3u);
    EXPECT_EQ(ops()[1].kind, DrawKind::FocusRect);
    DeleteObject(grey);
}

TEST_F(WindowDrawing, rectangle_outlines_with_the_pen_and_fills_with_the_brush) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    EXPECT_TRUE(Rectangle(dc, 10, 10, 20, 20));
    // The outline is black because no pen was selected and a new DC holds the stock black pen.
    EXPECT_EQ(pixel(10, 10), BLACK);
    EXPECT_EQ(pixel(19, 19), BLACK);
    EXPECT_EQ(pixel(15, 15), GREY);
    EXPECT_EQ(pixel(20, 20), WHITE);
    EXPECT_EQ(ops()[0].backColor, GREY);
}

TEST_F(WindowDrawing, bit_blt_copies_a_bitmap_and_records_it) {
    HBITMAP bitmap = LoadBitmap(nullptr, "DELETE");
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ original = SelectObject(memory, bitmap);
    // The bitmap is 62 x 48 and is copied without its last column and row. The target spans
    // columns 1 to 61 and rows 1 to 47, so 62,48 is the first point beyond its corner.
    EXPECT_TRUE(BitBlt(dc, 1, 1, 61, 47, memory, 0, 0, SRCCOPY));
    const PixelSurface* picture = gdi_bitmap_surface(bitmap);
    for (int y = 0; y < 47; ++y) {
        for (int x = 0; x < 61; ++x) {
            ASSERT_EQ(pixel(x + 1, y + 1), picture->color_at(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(0, 0), WHITE);
    EXPECT_EQ(pixel(62, 48), WHITE);
    ASSERT_EQ(ops().size(), 1u);
    EXPECT_EQ(ops()[0].kind, DrawKind::BitBlt);
    EXPECT_EQ(ops()[0].bitmap, bitmap);
    EXPECT_EQ(ops()[0].rect.left, 1);
    EXPECT_EQ(ops()[0].rect.right, 62);
    // An unsupported raster operation is refused with FALSE.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 10, 10, memory, 0, 0, 0x00EE0086));
    // The bitmap has to leave the memory DC before both are deleted.
    SelectObject(memory, original);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(WindowDrawing, drawing_into_a_memory_bitmap_changes_only_the_bitmap) {
    HBITMAP bitmap = LoadBitmap(nullptr, "NEW");
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ original = SelectObject(memory, bitmap);
    const RECT corner{0, 0, 2, 2};
    FillRect(memory, &corner, GetStockObject(DKGRAY_BRUSH));
    EXPECT_EQ(gdi_bitmap_surface(bitmap)->color_at(1, 1), RGB(64, 64, 64));
    // Records belong to a window, so drawing through a memory DC adds none, even though that DC
    // was made from the window's.
    EXPECT_TRUE(ops().empty());
    SelectObject(memory, original);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(WindowDrawing, the_store_keeps_its_pixels_across_dcs_and_sizes) {
    const RECT rect{0, 0, 10, 10};
    FillRect(dc, &rect, GetStockObject(BLACK_BRUSH));
    // A second DC with another size resizes the store while the first is still held. Old pixels
    // stay, and the added columns are white.
    HDC again = gdi_window_dc(window, 200, 30);
    EXPECT_EQ(gdi_window_surface(window)->width(), 200);
    EXPECT_EQ(pixel(9, 9), BLACK);
    EXPECT_EQ(pixel(150, 5), WHITE);
    EXPECT_EQ(ops().size(), 1u);
    gdi_release_window_dc(again);

    gdi_clear_recorded_ops(window);
    EXPECT_TRUE(ops().empty());
    // Clearing the records does not touch the picture.
    EXPECT_EQ(pixel(9, 9), BLACK);
}

TEST_F(WindowDrawing, a_forgotten_window_has_no_store_and_its_dc_draws_nowhere) {
    // The DC is still held here. Drawing through it must report success without bringing the store
    // back, and TearDown later releases it and forgets the window once more.
    gdi_forget_window(window);
    EXPECT_EQ(gdi_window_surface(window), nullptr);
    const RECT rect{0, 0, 10, 10};
    EXPECT_EQ(FillRect(dc, &rect, GetStockObject(BLACK_BRUSH)), 1);
    EXPECT_TRUE(ops().empty());
    EXPECT_EQ(gdi_window_surface(window), nullptr);
}

TEST_F(WindowDrawing, records_stay_bounded_for_a_window_that_repaints_forever) {
    const RECT rect{0, 0, 10, 10};
    // Far more fills than the limit of 8192 records. The lower check makes sure that trimming
    // still keeps at least 4096 of them.
    for (int i = 0; i < 20000; ++i) {
        FillRect(dc, &rect, GetStockObject(GRAY_BRUSH));
    }
    EXPECT_LE(ops().size(), 8192u);
    EXPECT_GE(ops().size(), 4096u);
}

}  // namespace
