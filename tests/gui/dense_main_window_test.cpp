// The main window at 192 dots per inch: twice the size of its 96 dots-per-inch self, with its menu
// labels, mode box and URLs whole, its toolbar where twice its 96 dots-per-inch places put it, and
// a size kept in 96 dots-per-inch pixels from one start to the next.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/program_run.h"

namespace {

constexpr int ZOOM = 2;
constexpr int WIDTH_AT_96 = 712;  // the default window, less the frame the window manager draws

int last_dark(const std::vector<int>& columns) {
    for (int x = static_cast<int>(columns.size()) - 1; x >= 0; --x) {
        if (columns[static_cast<size_t>(x)] > 0) {
            return x;
        }
    }
    return -1;
}

class DenseMainWindowTest : public GuiTest {
  protected:
    DenseMainWindowTest() {
        screenDotsPerInch = 192;
        screenSize = "2560x1600";
    }
};

TEST_F(DenseMainWindowTest, the_window_and_all_it_shows_grow_twice) {
    const std::string url = "http://127.0.0.1:9/some/rather/long/path/name-of-file.tar.gz";
    ASSERT_EQ(run_quorbel_in(folder, "add " + url).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->screenshot(folder.path("main-192.png"));
    const WindowBox box = *desk->geometry(main);
    EXPECT_GE(box.w, ZOOM * WIDTH_AT_96 - 8);

    // A cut line runs on to the edge that cuts it; looked at inside the row's focus frame.
    const int listTop = ZOOM * LIST_TOP;
    int urlEnd = -1;
    EXPECT_TRUE(wait_until(
        [&] {
            urlEnd = last_dark(
                desk->dark_columns(box.x + 3, box.y + listTop + 3, box.w - 6, ZOOM * LIST_ROW_HEIGHT - 6));
            return urlEnd > 0;
        },
        GUI_BOUND));
    EXPECT_LT(urlEnd, box.w - 6 - 2 * ZOOM * SCROLL_BAR_WIDTH) << "the URL is cut at the window's edge";

    const int modeTop = ZOOM * (MENU_BAR_HEIGHT + 56);
    const int modeEnd =
        last_dark(desk->dark_columns(box.x + 4, box.y + modeTop + 6, ZOOM * 60, ZOOM * 13 - 10));
    EXPECT_GT(modeEnd, ZOOM * 30) << "\"Receive\" shows";
    EXPECT_LT(modeEnd, ZOOM * 60 - 8) << "\"Receive\" is cut at the arrow";

    // The labels end above the bar's lower part, where a bar too low would cut them.
    const int menuBottom = ZOOM * MENU_BAR_HEIGHT;
    const int labels = desk->dark_runs(box.x + 8, box.y + 2, ZOOM * 50, menuBottom - 8);
    EXPECT_GE(labels, 1);
    EXPECT_LE(labels, 2) << "the label and its underline";
    EXPECT_EQ(desk->dark_runs(box.x + 8, box.y + menuBottom - 6, ZOOM * 50, 4), 0) << "the menu bar is cut";
}

}  // namespace
