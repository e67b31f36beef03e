/*
 * Follows GDI handles from creation to deletion and checks what creating, selecting and deleting
 * return and how the live counts move. The counts belong to the whole process, so tests compare
 * them with a value taken at their start. An object held by a DC cannot be deleted, which makes
 * the order of selecting out, releasing and deleting matter throughout. Memory DCs end with
 * DeleteDC and window DCs with gdi_release_window_dc. The last test turns to DC attributes and
 * system colours.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"

namespace {

TEST(GdiObjects, stock_objects_are_not_counted_and_survive_delete) {
    const int live = gdi_live_objects();
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        // Deleting a stock object reports success but does nothing: the same index still gives the
        // same handle.
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetStockObject(index), object);
    }
    EXPECT_EQ(gdi_live_objects(), live);
    // Index 9 is a gap between the stock pens and the fonts, and the other two lie outside the
    // range.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);

    HDC dc = CreateCompatibleDC(nullptr);
    // A new DC holds the white brush. SelectObject goes by the kind of object and returns the one
    // it replaces, so the brush comes back here.
    HGDIOBJ white = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(white, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, white), GetStockObject(BLACK_BRUSH));
    DeleteDC(dc);
}

TEST(GdiObjects, creating_and_deleting_leaves_the_count_unchanged) {
    const int live = gdi_live_objects();
    for (int i = 0; i < 1000; ++i) {
        // The remainder keeps the red part within one byte while the loop counts to 1000.
        HBRUSH brush = CreateSolidBrush(RGB(i % 256, 0, 0));
        ASSERT_NE(brush, nullptr);
        ASSERT_TRUE(DeleteObject(brush));
    }
    EXPECT_EQ(gdi_live_objects(), live);

    HBRUSH kept = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    LOGFONT logfont{};
    logfont.lfHeight = -10;
    HFONT font = CreateFontIndirect(&logfont);
    EXPECT_EQ(gdi_live_objects(), live + 3);
    for (HGDIOBJ object : {kept, pen, font}) {
        EXPECT_TRUE(DeleteObject(object));
    }
    EXPECT_EQ(gdi_live_objects(), live);
}

TEST(GdiObjects, deleted_handles_are_stale_and_not_reused) {
    HBRUSH first = CreateSolidBrush(RGB(1, 1, 1));
    DeleteObject(first);
    EXPECT_FALSE(DeleteObject(first));
    HBRUSH second = CreateSolidBrush(RGB(1, 1, 1));
    // The same colour is asked for right after the deletion, yet the handle differs, so a stale
    // handle cannot reach the newer object.
    EXPECT_NE(second, first);
    HDC dc = CreateCompatibleDC(nullptr);
    // Null means that the selection was refused, since a successful one returns the previous
    // object.
    EXPECT_EQ(SelectObject(dc, first), nullptr);
    DeleteDC(dc);
    DeleteObject(second);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

TEST(GdiObjects, select_object_returns_the_previous_object_of_its_kind) {
    // A DC of the window kind can be had without a window, by passing null and a size.
    HDC dc = gdi_window_dc(nullptr, 1024, 768);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    LOGFONT logfont{};
    HFONT font = CreateFontIndirect(&logfont);

    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    // Putting stock objects back frees the brush, pen and font, which the deletions below need in
    // order to succeed.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_EQ(SelectObject(nullptr, brush), nullptr);

    for (HGDIOBJ object : {brush, pen, font}) {
        EXPECT_TRUE(DeleteObject(object));
    }
    gdi_release_window_dc(dc);
}

TEST(GdiObjects, an_object_selected_into_a_dc_is_not_deleted) {
    HDC dc = gdi_window_dc(nullptr, 1024, 768);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    // Releasing the DC lets go of its brush without selecting another one first, so the same
    // deletion now succeeds.
    gdi_release_window_dc(dc);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjects, a_bitmap_goes_into_one_memory_dc_at_a_time) {
    HBITMAP bitmap = LoadBitmap(nullptr, "NEW");
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(first);
    HDC window = gdi_window_dc(nullptr, 1024, 768);
    HGDIOBJ original = SelectObject(first, bitmap);
    // A new memory DC already holds a bitmap of its own, which is what gets selected back later.
    EXPECT_NE(original, nullptr);
    // Refused because the first DC holds the bitmap. The window DC below refuses it as well.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(window, bitmap), nullptr);
    EXPECT_EQ(SelectObject(first, original), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // The bitmap is still selected here. Deleting the DC sets it free, as the deletion at the end
    // shows.
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteDC(first));
    // DeleteDC does not accept a window DC, which stays valid until it is released.
    EXPECT_FALSE(DeleteDC(window));
    gdi_release_window_dc(window);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, dcs_are_counted_until_released_or_deleted) {
    const int live = gdi_live_dcs();
    HDC memory = CreateCompatibleDC(nullptr);
    HDC window = gdi_window_dc(nullptr, 1024, 768);
    EXPECT_EQ(gdi_live_dcs(), live + 2);
    DeleteDC(memory);
    gdi_release_window_dc(window);
    EXPECT_EQ(gdi_live_dcs(), live);
    EXPECT_FALSE(DeleteDC(memory));
    // A deleted DC is not treated like null: null gives a new memory DC, a stale handle gives
    // none.
    EXPECT_EQ(CreateCompatibleDC(memory), nullptr);
}

TEST(GdiObjects, device_attributes_and_colours) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
    // Setters return the value they replace, so the first call shows the default and the second
    // shows that 1,2,3 was stored.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(192, 192, 192)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // An unknown mode is refused with 0, which is no valid mode.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 2), 0);
    POINT points[2] = {{3, 4}, {62, 48}};
    // In MM_TEXT one logical unit is one pixel, so the points come back unchanged.
    EXPECT_TRUE(DPtoLP(dc, points, 2));
    EXPECT_EQ(points[1].x, 62);
    EXPECT_EQ(points[1].y, 48);
    DeleteDC(dc);

    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // An index out of range gives 0, which is also black, so the result alone does not tell the
    // two apart.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(21), 0u);
}

}  // namespace
