// The work list's scroll bars: the vertical thumb follows the rows in view, and a list of long
// URLs scrolls sideways with the horizontal bar's extent and the horizontal wheel.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/program_run.h"

namespace {

constexpr int ARROW = 16;

int brightness(const std::string& hex) {
    if (hex.size() != 7) {
        return -1;
    }
    const int value = std::stoi(hex.substr(1), nullptr, 16);
    return ((value >> 16) & 0xFF) + ((value >> 8) & 0xFF) + (value & 0xFF);
}

class ScrollBarTest : public GuiTest {
  protected:
    void start_with_entries(int count, const std::string& path) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(
                run_quorbel_in(folder, "add http://127.0.0.1:9/" + path + std::to_string(i) + ".txt").status,
                0);
        }
        main = start_program();
        ASSERT_FALSE(main.empty()) << program_output();
        box = *desk->geometry(main);
    }

    // The thumb is lighter than the trough it slides in.
    bool thumb_at_top() const {
        const int x = box.x + box.w - SCROLL_BAR_WIDTH / 2;
        const int top = brightness(desk->pixel(x, box.y + LIST_TOP + ARROW + 4));
        const int bottom = brightness(desk->pixel(x, box.y + box.h - STATUS_LINE_HEIGHT - ARROW - 4));
        return top > bottom;
    }

    // Read again at each look: the window manager may still place the window after it first shows.
    int rows_now() {
        if (auto now = desk->geometry(main)) {
            box = *now;
        }
        return shown_rows(*desk, box);
    }

    std::vector<int> first_row_columns() const {
        return desk->dark_columns(box.x, box.y + LIST_TOP, box.w - SCROLL_BAR_WIDTH, LIST_ROW_HEIGHT);
    }

    std::string main;
    WindowBox box{};
};

TEST_F(ScrollBarTest, the_vertical_thumb_is_at_the_top_with_the_first_rows_and_goes_down_with_them) {
    start_with_entries(40, "n");
    ASSERT_TRUE(wait_until([&] { return rows_now() > 10; }, GUI_BOUND));
    EXPECT_TRUE(thumb_at_top());
    desk->key("Tab Tab End");
    EXPECT_TRUE(wait_until([&] { return !thumb_at_top(); }, GUI_BOUND));
}

TEST_F(ScrollBarTest, a_window_grown_to_hold_every_row_shows_the_first_ones_again) {
    start_with_entries(30, "n");
    ASSERT_TRUE(wait_until([&] { return rows_now() > 10; }, GUI_BOUND));
    desk->key("Tab Tab ctrl+End");  // scrolled down to the last row, which stays unselected
    EXPECT_TRUE(wait_until([&] { return !thumb_at_top(); }, GUI_BOUND));
    desk->resize(main, box.w, LIST_TOP + 30 * LIST_ROW_HEIGHT + STATUS_LINE_HEIGHT + 3 * SCROLL_BAR_WIDTH);
    ASSERT_TRUE(wait_until([&] { return desk->geometry(main)->h > box.h; }, GUI_BOUND));
    EXPECT_TRUE(wait_until([&] { return rows_now() == 30; }, GUI_BOUND)) << rows_now();
}

TEST_F(ScrollBarTest, long_urls_scroll_sideways_with_the_horizontal_wheel_and_back) {
    start_with_entries(2, std::string(20, 'x') + "/" + std::string(60, 'y') + "/" + std::string(40, 'z'));
    ASSERT_TRUE(wait_until([&] { return rows_now() == 2; }, GUI_BOUND));
    // The bar shows at the bottom of the list, over the white rows' background.
    const int barY = box.y + box.h - STATUS_LINE_HEIGHT - SCROLL_BAR_WIDTH / 2;
    EXPECT_TRUE(wait_until([&] { return desk->pixel(box.x + box.w / 2, barY) != "#FFFFFF"; }, GUI_BOUND));
    const std::vector<int> before = first_row_columns();
    desk->move_mouse(main, box.w / 2, LIST_TOP + 30);
    for (int i = 0; i < 5; ++i) {
        desk->wheel(7);
    }
    EXPECT_TRUE(wait_until([&] { return first_row_columns() != before; }, GUI_BOUND));
    for (int i = 0; i < 5; ++i) {
        desk->wheel(6);
    }
    EXPECT_TRUE(wait_until([&] { return first_row_columns() == before; }, GUI_BOUND));
}

}  // namespace
