// Texts that the display's font makes wider than the templates planned for are shown whole: the
// About box's memory line and the repeat counts of the Options dialog.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int CONFIG_BUTTON_X = 224;

// Runs of columns with dark pixels: the glyphs (or groups of touching glyphs) of a line.
std::vector<std::pair<int, int>> dark_runs_of(const std::vector<int>& columns) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
        if (columns[static_cast<size_t>(x)] == 0) {
            continue;
        }
        if (runs.empty() || runs.back().second != x - 1) {
            runs.emplace_back(x, x);
        } else {
            runs.back().second = x;
        }
    }
    return runs;
}

// A dialog's place on the screen, with its template's size in dialog units.
struct DialogPlace {
    WindowBox box;
    int widthDu, heightDu;
    int x(int du) const { return box.x + du * box.w / widthDu; }
    int y(int du) const { return box.y + du * box.h / heightDu; }
};

using TextsFitTest = GuiTest;

// The line "NNN bytes total" reaches past the 73 units the template gives it and ends before the
// frame around it, where a cut line would stop.
TEST_F(TextsFitTest, the_about_box_shows_the_whole_memory_line) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->key("alt+h");
    desk->key("a");  // "&About.."
    const auto about = desk->wait_window(" About Quorbel", GUI_BOUND);
    ASSERT_TRUE(about);
    const DialogPlace place{*desk->geometry(*about), 165, 133};
    const int left = place.x(70);
    const int frameRight = place.x(6 + 153);
    std::vector<std::pair<int, int>> runs;
    ASSERT_TRUE(wait_until(
        [&] {
            runs = dark_runs_of(
                desk->dark_columns(left, place.y(75), frameRight - left - 1, place.y(83) - place.y(75)));
            return !runs.empty();
        },
        GUI_BOUND));
    const int lastDark = left + runs.back().second;
    EXPECT_GT(lastDark, place.x(70 + 73)) << "the line stops at its template's width";
    EXPECT_LT(lastDark, frameRight - 3) << "the line is cut at the frame";
}

TEST_F(TextsFitTest, the_options_dialog_shows_both_digits_of_a_count) {
    std::ofstream(folder.path("p.ini")) << "[Quorbel]\r\nCycleDownload=12\r\n";
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, CONFIG_BUTTON_X, TOOLBAR_Y);
    const auto setting = desk->wait_window("Setting", GUI_BOUND);
    ASSERT_TRUE(setting);
    // The program shortens this dialog while the proxy fields are hidden, so its units come from
    // the dialog font at 96 dots per inch: 6 by 13 pixels.
    desk->click(*setting, (207 + 20) * 6 / 4, (90 + 8) * 13 / 8);  // "Options.."
    const auto options = desk->wait_window("Options..", GUI_BOUND);
    ASSERT_TRUE(options);
    const DialogPlace place{*desk->geometry(*options), 225, 146};  // the template's size
    // Inside the field's border, left of the text beside it.
    const int left = place.x(29) + 3;
    const int width = place.x(45) - left - 2;
    EXPECT_TRUE(wait_until(
        [&] {
            return dark_runs_of(
                       desk->dark_columns(left, place.y(11) + 3, width, place.y(23) - place.y(11) - 6))
                       .size() == 2;
        },
        GUI_BOUND));
}

class DenseScreenTest : public GuiTest {
  protected:
    DenseScreenTest() { screenDotsPerInch = 192; }
};

// At 96 dots per inch the box is 165 units of 6 / 4 pixels wide; twice as dense, twice as wide.
TEST_F(DenseScreenTest, dialogs_and_their_font_grow_with_the_screens_dots_per_inch) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->key("alt+h");
    desk->key("a");
    const auto about = desk->wait_window(" About Quorbel", GUI_BOUND);
    ASSERT_TRUE(about);
    EXPECT_GE(desk->geometry(*about)->w, 2 * 165 * 6 / 4 - 20);
}

}  // namespace
