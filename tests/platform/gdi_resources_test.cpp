/*
 * Checks the resources that are loaded by name or number (bitmaps, icons, cursors and strings) and
 * the XPM parser that turns text lines into a picture. Loaded bitmaps and icons belong to the
 * caller, and the tests compare live counts to show that a deletion gives them back and a failed
 * load leaves nothing behind. Built-in icons and cursors keep one handle for good. The XPM tests
 * build small pictures by hand, first valid ones and then a table of broken ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/gdi/xpm.h"

namespace {

TEST(GdiResources, every_toolbar_bitmap_is_62_by_48) {
    const int live = gdi_live_objects();
    for (const char* name : {"NEW", "info", "PASTE", "DELETE", "SETTING", "SHOWLOG", "FILERECEIVEBM",
                             "EXITBM", "HELPBM", "SENDBM"}) {
        HBITMAP bitmap = LoadBitmap(nullptr, name);
        ASSERT_NE(bitmap, nullptr) << name;
        BITMAP info{};
        // GetObject returns the number of bytes copied, so the full size means that the whole
        // structure was filled.
        EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info)) << name;
        EXPECT_EQ(info.bmWidth, 62) << name;
        EXPECT_EQ(info.bmHeight, 48) << name;
        EXPECT_TRUE(DeleteObject(bitmap)) << name;
    }
    EXPECT_EQ(gdi_live_objects(), live);
}

TEST(GdiResources, bitmap_names_ignore_case_and_unknown_names_give_none) {
    HBITMAP bitmap = LoadBitmap(nullptr, "Info");
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    // Taken after the deletion above, so the count covers the three failed loads alone.
    const int live = gdi_live_objects();
    EXPECT_EQ(LoadBitmap(nullptr, "NOSUCH"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, ""), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, nullptr), nullptr);
    EXPECT_EQ(gdi_live_objects(), live);
}

TEST(GdiResources, get_object_copies_no_more_than_asked) {
    HBITMAP bitmap = LoadBitmap(nullptr, "HELPBM");
    BITMAP info{};
    // A marker value that no bitmap has. The two integers asked for end just before bmHeight, so
    // it must survive the call.
    info.bmHeight = -7;
    EXPECT_EQ(GetObject(bitmap, 2 * sizeof(int), &info), static_cast<int>(2 * sizeof(int)));
    EXPECT_EQ(info.bmWidth, 62);
    EXPECT_EQ(info.bmHeight, -7);
    // A brush has no BITMAP description, so nothing is copied and 0 comes back.
    EXPECT_EQ(GetObject(GetStockObject(WHITE_BRUSH), sizeof info, &info), 0);
    DeleteObject(bitmap);
}

TEST(GdiResources, down_icon_is_32_by_32_with_a_transparent_background) {
    const int live = gdi_live_icons();
    HICON icon = LoadIcon(nullptr, "down");
    ASSERT_NE(icon, nullptr);
    // Icons have a count of their own, apart from the one for GDI objects.
    EXPECT_EQ(gdi_live_icons(), live + 1);
    const PixelSurface* picture = gdi_icon_surface(icon);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 32);
    EXPECT_EQ(picture->height(), 32);
    EXPECT_EQ(picture->pixel(0, 0), TRANSPARENT_PIXEL);
    // Painted pixels carry 0xFF in the top byte, which tells them from the transparent marker.
    EXPECT_EQ(picture->pixel(15, 20) >> 24, 0xFFu);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(gdi_live_icons(), live);
    EXPECT_EQ(LoadIcon(nullptr, "up"), nullptr);
}

TEST(GdiResources, application_icon_is_built_in_and_stays) {
    HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    // Reports success but keeps the icon: loading it again gives the same handle, and its picture
    // is still there.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(nullptr, IDI_APPLICATION), icon);
    EXPECT_NE(gdi_icon_surface(icon), nullptr);
}

TEST(GdiResources, system_cursors_are_distinct) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    EXPECT_NE(arrow, nullptr);
    EXPECT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    // Loading a cursor twice gives the same handle, so handles can be compared to see which cursor
    // is meant.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(LoadCursor(nullptr, "HAND"), nullptr);
}

TEST(GdiResources, load_string_copies_the_entry_or_truncates_it) {
    char buffer[512];
    // The result is the length without the terminator: "Exit from this program" has 22 characters.
    EXPECT_EQ(LoadString(nullptr, 52, buffer, sizeof buffer), 22);
    EXPECT_STREQ(buffer, "Exit from this program");
    EXPECT_EQ(LoadString(nullptr, 90, buffer, sizeof buffer), 26);
    EXPECT_STREQ(buffer, "Change ftp window position");

    std::memset(buffer, 'x', sizeof buffer);
    // Nine bytes hold eight characters and the terminator at buffer[8]. The x in buffer[9] shows
    // that nothing is written past the given size.
    EXPECT_EQ(LoadString(nullptr, 59, buffer, 9), 8);
    EXPECT_STREQ(buffer, "Download");
    EXPECT_EQ(buffer[9], 'x');
    // One byte has room for the terminator alone, so the text is empty and the length 0.
    EXPECT_EQ(LoadString(nullptr, 59, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");

    buffer[0] = 'x';
    // An unknown number empties the buffer, so text from an earlier call cannot be taken for the
    // result.
    EXPECT_EQ(LoadString(nullptr, 51, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(nullptr, 52, buffer, 0), 0);
    EXPECT_EQ(LoadString(nullptr, 52, nullptr, 10), 0);
}

TEST(Xpm, reads_colours_and_rows) {
    // The header gives width 3, height 2, 3 colours and 1 character per pixel. The third colour
    // line has a space as its key, and None makes such pixels take the value passed as second
    // argument.
    const char* const lines[] = {"3 2 3 1", ". c #000000", "w c #FFFFFF", "  c None", ".w ", "w. "};
    const auto picture = parse_xpm(lines, 0x12345678);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 3);
    EXPECT_EQ(picture->color_at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(picture->color_at(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(picture->pixel(2, 1), 0x12345678u);
    EXPECT_EQ(picture->pixel(0, 0) >> 24, 0xFFu);
}

TEST(Xpm, reads_two_characters_per_pixel) {
    // Each pixel takes two characters, so the row "abaa" reads as "ab" and then "aa", blue before
    // red. Hex digits may be of either case.
    const char* const lines[] = {"2 1 2 2", "aa c #FF0000", "ab c #0000ff", "abaa"};
    const auto picture = parse_xpm(lines, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->color_at(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(picture->color_at(1, 0), RGB(255, 0, 0));
}

TEST(Xpm, refuses_malformed_pictures) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
    };
    // Each picture breaks one rule, named by its first field. The parser gets a bare pointer
    // without a line count, so a line that is absent is given as a null pointer.
    const Case cases[] = {
        {"no header", {nullptr}},
        {"short header", {"2 1 1", ". c #000000", ".."}},
        {"zero width", {"0 1 1 1", ". c #000000", ""}},
        {"huge size", {"100000 1 1 1", ". c #000000", "."}},
        {"three chars per pixel", {"1 1 1 3", "... c #000000", "..."}},
        {"letters in the size", {"2x 1 1 1", ". c #000000", ".."}},
        {"colour without c", {"1 1 1 1", ". m #000000", "."}},
        {"colour name", {"1 1 1 1", ". c red", "."}},
        {"short colour", {"1 1 1 1", ". c #FFF", "."}},
        {"bad hex", {"1 1 1 1", ". c #GG0000", "."}},
        {"short row", {"2 1 1 1", ". c #000000", "."}},
        {"long row", {"2 1 1 1", ". c #000000", "..."}},
        {"unknown pixel", {"2 1 1 1", ". c #000000", ".x"}},
        {"missing row", {"1 2 1 1", ". c #000000", ".", nullptr}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parse_xpm(c.lines.data(), 0)) << c.name;
    }
    EXPECT_FALSE(parse_xpm(nullptr, 0));
}

}  // namespace
