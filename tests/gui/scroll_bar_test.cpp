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

    // Whole rows between the column header and the horizontal bar.
    int rows_above_horizontal_bar() const {
        return (box.h - STATUS_LINE_HEIGHT - SCROLL_BAR_WIDTH - LIST_TOP) / LIST_ROW_HEIGHT;
    }

    // The entries of the receive list by their number in the URL, in file order.
    std::string entry_numbers(const std::string& path) const {
        std::string numbers;
        const std::string list = read_file(folder.path("urlr.txt"));
        for (size_t at = list.find(path); at != std::string::npos; at = list.find(path, at + 1)) {
            const size_t end = list.find(".txt", at);
            numbers += (numbers.empty() ? "" : ",") + list.substr(at + path.size(), end - at - path.size());
        }
        return numbers;
    }

    int lines_of_list() const {
        const std::string list = read_file(folder.path("urlr.txt"));
        return static_cast<int>(std::count(list.begin(), list.end(), '\n'));
    }

    std::string main;
    WindowBox box{};
};

const std::string LONG_PATH = std::string(20, 'x') + "/" + std::string(60, 'y') + "/" + std::string(40, 'z');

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
    start_with_entries(2, LONG_PATH);
    desk->key("Tab");  // the list's focus rectangle would count as a row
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

// With both bars showing, the last entry sits in the last whole row above the horizontal bar,
// where a click reaches it.
TEST_F(ScrollBarTest, end_shows_the_last_entry_above_the_horizontal_bar) {
    start_with_entries(60, LONG_PATH + "-");
    ASSERT_TRUE(wait_until([&] { return rows_now() > 10; }, GUI_BOUND));
    desk->key("End");  // the list has the keyboard from the start
    ASSERT_TRUE(wait_until([&] { return !thumb_at_top(); }, GUI_BOUND));
    desk->click(main, box.w / 2, row_y(rows_above_horizontal_bar() - 1));
    desk->key("Delete");
    ASSERT_TRUE(wait_until([&] { return lines_of_list() == 59; }, GUI_BOUND));
    EXPECT_EQ(entry_numbers(LONG_PATH + "-").find("59"), std::string::npos) << entry_numbers(LONG_PATH + "-");
}

// At the bar's right end the whole URL shows, up to the vertical bar and no further. Entries 10
// to 49 all end at the same column.
TEST_F(ScrollBarTest, the_right_end_of_the_horizontal_bar_shows_the_end_of_the_longest_url) {
    for (int i = 10; i < 50; ++i) {
        ASSERT_EQ(
            run_quorbel_in(folder, "add http://127.0.0.1:9/" + LONG_PATH + std::to_string(i) + ".txt").status,
            0);
    }
    start_with_entries(0, "");
    ASSERT_TRUE(wait_until([&] { return rows_now() > 10; }, GUI_BOUND));
    // The horizontal thumb is lighter than its trough: dragged from the left to past the right end.
    const int barY = box.h - STATUS_LINE_HEIGHT - SCROLL_BAR_WIDTH / 2;
    desk->mouse_down(main, ARROW + 4, barY);
    desk->move_mouse(main, box.w / 2, barY);
    desk->move_mouse(main, box.w + 200, barY);
    desk->mouse_up();
    // The extent ends one average character width after the text: blank columns left of the bar.
    // The first row, with the focus rectangle, is left out.
    const auto dark_near_bar = [&](int from, int width) {
        const std::vector<int> columns =
            desk->dark_columns(box.x + box.w - SCROLL_BAR_WIDTH - from, box.y + LIST_TOP + LIST_ROW_HEIGHT,
                               width, 10 * LIST_ROW_HEIGHT);
        return std::any_of(columns.begin(), columns.end(), [](int dark) { return dark > 0; });
    };
    EXPECT_TRUE(wait_until([&] { return !dark_near_bar(3, 3) && dark_near_bar(40, 30); }, GUI_BOUND));
}

TEST_F(ScrollBarTest, one_click_on_the_down_arrow_scrolls_one_row) {
    start_with_entries(60, "n");
    ASSERT_TRUE(wait_until([&] { return rows_now() > 10; }, GUI_BOUND));
    const int arrowY = box.h - STATUS_LINE_HEIGHT - ARROW / 2;
    desk->click(main, box.w - SCROLL_BAR_WIDTH / 2, arrowY);
    desk->click(main, box.w / 2, row_y(0));
    desk->key("Delete");
    ASSERT_TRUE(wait_until([&] { return lines_of_list() == 59; }, GUI_BOUND));
    EXPECT_EQ(read_file(folder.path("urlr.txt")).find("/n1.txt"), std::string::npos);
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("/n0.txt"), std::string::npos);
}

TEST_F(ScrollBarTest, an_empty_list_after_a_wide_one_shows_no_horizontal_bar) {
    start_with_entries(3, LONG_PATH);
    const int barY = box.y + box.h - STATUS_LINE_HEIGHT - SCROLL_BAR_WIDTH / 2;
    ASSERT_TRUE(wait_until([&] { return desk->pixel(box.x + box.w / 2, barY) != "#FFFFFF"; }, GUI_BOUND));
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    EXPECT_TRUE(wait_until([&] { return desk->pixel(box.x + box.w / 2, barY) == "#FFFFFF"; }, GUI_BOUND));
}

}  // namespace
