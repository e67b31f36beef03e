/*
 * Checks text measuring and drawing on device contexts, with exact pixel numbers for a bold font
 * of height -10. One fixture measures on a DC that has no window. The other draws through a
 * window's DC and then looks the result up by window handle, as recorded operations and as pixels.
 * Both setups select a font into a new DC, and both teardowns end the DC's use of that font before
 * deleting it. Text extents carry the width in the low word and the height in the high word.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"

namespace {

// A negative lfHeight asks for a character height instead of a cell height, which is how -10 goes
// with the 13-pixel cell expected below. Fields not set here stay zero through the braces.
LOGFONT list_font(int height) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    return font;
}

// A screen DC with the list font selected.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dc = gdi_window_dc(nullptr, 1024, 768);
        font = CreateFontIndirect(&listFont);
        previousFont = SelectObject(dc, font);
    }
    void TearDown() override {
        // A font must not be deleted while a DC holds it, so the DC gets its earlier font back
        // first.
        SelectObject(dc, previousFont);
        gdi_release_window_dc(dc);
        DeleteObject(font);
    }
    int width(const std::string& text) {
        return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
    }
    int tabbed(const std::string& text, std::initializer_list<int> stops) {
        // An empty list is passed as count 0 with a null pointer, which selects the default stops.
        return LOWORD(GetTabbedTextExtent(dc, text.c_str(), static_cast<int>(text.size()),
                                          static_cast<int>(stops.size()),
                                          stops.size() ? stops.begin() : nullptr));
    }

    LOGFONT listFont = list_font(-10);
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previousFont = nullptr;
};

TEST_F(TextTest, list_font_at_96_dpi_is_13_high_and_6_wide) {
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmMaxCharWidth, 11);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(HIWORD(GetTextExtent(dc, "x", 1)), 13);
}

TEST_F(TextTest, metrics_scale_with_height_and_ignore_face_name) {
    LOGFONT doubled = list_font(-20);
    std::strcpy(doubled.lfFaceName, "Anything Else");
    HFONT big = CreateFontIndirect(&doubled);
    SelectObject(dc, big);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 26);
    EXPECT_EQ(tm.tmAveCharWidth, 12);
    // Exactly twice the 77 pixels that this text measures at height -10. The helper measures with
    // whatever font dc holds at the moment.
    EXPECT_EQ(width("00/00/00 00:00 "), 154);
    // The big font is still selected here, so the list font has to take its place before the
    // deletion.
    SelectObject(dc, font);
    DeleteObject(big);
}

TEST_F(TextTest, text_extent_sums_the_character_widths) {
    EXPECT_EQ(width(""), 0);
    EXPECT_EQ(width("0"), 6);
    EXPECT_EQ(width("il"), 6);
    EXPECT_EQ(width("WM"), 21);
    // The ten digits take 60 pixels, and the two slashes, the colon and the two spaces share the
    // other 17.
    EXPECT_EQ(width("00/00/00 00:00 "), 77);
    // A null text or a negative count measures as width 0 but still reports the line height.
    EXPECT_EQ(GetTextExtent(dc, nullptr, 5), MAKELONG(0, 13));
    EXPECT_EQ(GetTextExtent(dc, "abc", -1), MAKELONG(0, 13));
}

TEST_F(TextTest, system_font_is_the_default_of_a_fresh_dc) {
    HDC fresh = gdi_window_dc(nullptr, 1024, 768);
    TEXTMETRIC tm{};
    GetTextMetrics(fresh, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    gdi_release_window_dc(fresh);
}

TEST_F(TextTest, one_tab_stop_repeats_at_its_multiples) {
    EXPECT_EQ(tabbed("\t", {50}), 50);
    EXPECT_EQ(tabbed("0\t", {50}), 50);
    EXPECT_EQ(tabbed("\t\t", {50}), 100);
    // A piece ending exactly on a stop moves on to the next one.
    EXPECT_EQ(tabbed("00000\t0", {30}), 66);
    // The first tab goes from 6 to 50, the second from 56 to 100, and the last digit ends at 106.
    EXPECT_EQ(tabbed("0\t0\t0", {50}), 106);
}

TEST_F(TextTest, two_tab_stops_then_continue_at_their_distance) {
    EXPECT_EQ(tabbed("0\t0", {40, 100}), 46);
    EXPECT_EQ(tabbed("0\t0\t0", {40, 100}), 106);
    // The two stops lie 60 apart, so the next one is 160 and the last digit ends at 166.
    EXPECT_EQ(tabbed("0\t0\t0\t0", {40, 100}), 166);
    // Text running past the first stop skips it.
    EXPECT_EQ(tabbed("0000000\t0", {40, 100}), 106);
    EXPECT_EQ(tabbed("\t\t\t\t", {40, 100}), 220);
}

TEST_F(TextTest, tabs_without_stops_or_with_falling_stops_use_eight_average_widths) {
    EXPECT_EQ(tabbed("\t", {}), 48);
    EXPECT_EQ(tabbed("0\t\t", {}), 96);
    // The stops fall, so their distance is unusable and steps of 8 * 6 = 48 count on from the last
    // stop: 20 + 48 + 48 = 116.
    EXPECT_EQ(tabbed("\t\t\t", {60, 20}), 116);
    EXPECT_EQ(tabbed("\t\t", {0}), 96);
}

TEST_F(TextTest, list_columns_from_the_sample_texts) {
    // 77 plus a gap of 6 puts the column at 83. The text measured next lacks the trailing space,
    // so it ends before 83 and its tab lands exactly there.
    const int first = width("00/00/00 00:00 ") + 6;
    const int second = tabbed("00/00/00 00:00\tAwaiting_Command_(000%)", {first}) + 6;
    EXPECT_EQ(first, 83);
    EXPECT_EQ(second, 83 + width("Awaiting_Command_(000%)") + 6);
}

// A window DC with the list font selected.
class TextOutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dc = gdi_window_dc(window, 200, 40);
        font = CreateFontIndirect(&listFont);
        SelectObject(dc, font);
    }
    void TearDown() override {
        // With the DC released first, nothing holds the font when it is deleted. Both tests use
        // the same window handle and expect exactly one record, so the window's records must be
        // dropped in between.
        gdi_release_window_dc(dc);
        gdi_forget_window(window);
        DeleteObject(font);
    }
    const HWND window = handle_from_index<HWND>(0x77000010);
    const LOGFONT listFont = list_font(-10);
    HDC dc = nullptr;
    HFONT font = nullptr;
};

TEST_F(TextOutTest, tabbed_text_records_where_each_column_starts) {
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 128));
    const int stops[] = {83, 200};
    const std::string line = "01/02/99 10:00\tAwaiting_command\thttp://a/b";
    const LONG extent = TabbedTextOut(dc, 5, 3, line.c_str(), static_cast<int>(line.size()), 2, stops, 5);
    const auto& ops = gdi_recorded_ops(window);
    ASSERT_EQ(ops.size(), 1u);
    const DrawRecord& op = ops[0];
    EXPECT_EQ(op.kind, DrawKind::TabbedText);
    EXPECT_EQ(op.text, line);
    // The last argument of the call, 5, is the origin of the stops, so the columns start at 5 + 83
    // and 5 + 200. The recorded tabStops stay without that origin.
    EXPECT_EQ(op.pieceX, (std::vector<int>{5, 88, 205}));
    EXPECT_EQ(op.tabStops, (std::vector<int>{83, 200}));
    EXPECT_EQ(op.color, RGB(255, 255, 255));
    EXPECT_EQ(op.backColor, RGB(0, 0, 128));
    EXPECT_EQ(op.rect.left, 5);
    // The third column starts at 205, beyond the 200-pixel surface, so the recorded box is the
    // full extent and not a clipped one.
    EXPECT_EQ(op.rect.right - op.rect.left, LOWORD(extent));
    // The opaque background covers the text's box; text itself is not rasterised.
    const PixelSurface* store = gdi_window_surface(window);
    EXPECT_EQ(store->color_at(5, 3), RGB(0, 0, 128));
    EXPECT_EQ(store->color_at(150, 15), RGB(0, 0, 128));
    // The box starts at row 3 and is 13 high, so row 15 is its last and row 16 keeps the white
    // background.
    EXPECT_EQ(store->color_at(150, 16), RGB(255, 255, 255));
}

TEST_F(TextOutTest, transparent_text_leaves_the_background) {
    SetBkMode(dc, TRANSPARENT);
    // The grey differs from the white surface, so a fill in spite of TRANSPARENT would show at the
    // pixel checked below.
    SetBkColor(dc, RGB(192, 192, 192));
    EXPECT_TRUE(TextOut(dc, 10, 0, "Date", 4));
    const auto& ops = gdi_recorded_ops(window);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, DrawKind::Text);
    EXPECT_EQ(ops[0].text, "Date");
    EXPECT_EQ(ops[0].bkMode, TRANSPARENT);
    EXPECT_EQ(gdi_window_surface(window)->color_at(12, 2), RGB(255, 255, 255));
}

}  // namespace
