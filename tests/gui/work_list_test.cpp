// What the work list shows on the screen follows the list itself: rows of deleted, finished and
// other-mode entries go away.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/named_case.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

using WorkListTest = GuiTest;

std::string entry_url(int i) {
    return "http://127.0.0.1:9/b" + std::to_string(i) + ".txt";
}

// Counts newline characters, so a last line without one would be left out and empty text gives 0,
// the count the case that deletes everything waits for.
int lines_of(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The inherited name comes first in the braces, then the row numbers, which start at 0.
struct DeleteCase : NamedCase {
    std::vector<int> clicked;  // rows selected before Delete
};

class DeleteRowsTest : public GuiTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteRowsTest, leaves_on_screen_only_the_rows_that_remain) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(run_quorbel_in(folder, "add " + entry_url(i)).status, 0);
    }
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    // The box is read once and serves the later clicks and looks, so they all rest on the window
    // staying where it is now.
    const WindowBox box = *desk->geometry(main);
    ASSERT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 3; }, GUI_BOUND)) << shown_rows(*desk, box);
    // The case "all" expects three plain clicks to select three rows, so a click has to add to the
    // selection and not replace it.
    for (int row : GetParam().clicked) {
        desk->click(main, box.w - 40, row_y(row));
    }
    desk->click(main, DELETE_BUTTON_X, TOOLBAR_Y);
    const int left = 3 - static_cast<int>(GetParam().clicked.size());
    // The list file is checked before the screen, so a failure of the next check means the entry
    // was deleted but its row still shows.
    ASSERT_TRUE(wait_until([&] { return lines_of(read_file(folder.path("urlr.txt"))) == left; }, GUI_BOUND));
    EXPECT_TRUE(wait_until([&] { return shown_rows(*desk, box) == left; }, GUI_BOUND))
        << shown_rows(*desk, box) << " rows shown for " << left << " entries";
}

INSTANTIATE_TEST_SUITE_P(WorkListTest, DeleteRowsTest,
                         ::testing::Values(DeleteCase{"the_first", {0}}, DeleteCase{"all", {0, 1, 2}}),
                         CaseName());

TEST_F(WorkListTest, a_finished_download_leaves_the_screen_with_the_list) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    ASSERT_EQ(
        run_quorbel_in(folder, "add http://127.0.0.1:" + std::to_string(nginx->port()) + "/hello.txt").status,
        0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    ASSERT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 1; }, GUI_BOUND));
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    // The log naming the file shows that the download was recorded; only then is the progress
    // window looked up and closed.
    ASSERT_TRUE(wait_until(
        [&] { return read_file(folder.path("logr.txt")).find("hello.txt") != std::string::npos; }, GUI_BOUND))
        << program_output();
    const auto progress = desk->wait_window("Receiving...", GUI_BOUND);
    ASSERT_TRUE(progress);
    const WindowBox progressBox = *desk->geometry(*progress);
    // The button is aimed at by proportion, 90 percent down the window, so the click follows the
    // window's actual size.
    desk->click(*progress, progressBox.w / 2, progressBox.h * 90 / 100);  // "OK" of the run that is done
    ASSERT_TRUE(desk->wait_window_gone("Receiving...", GUI_BOUND));
    EXPECT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 0; }, GUI_BOUND)) << shown_rows(*desk, box);
}

TEST_F(WorkListTest, switching_to_send_shows_only_the_send_list) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(run_quorbel_in(folder, "add " + entry_url(i)).status, 0);
    }
    write_file(folder.path("up.txt"), "x");
    ASSERT_EQ(run_quorbel_in(folder, "send-to ftp://127.0.0.1:9/in/ " + folder.path("up.txt")).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    // Three entries to receive and one to send make the two lists tell themselves apart by their
    // row counts: 3 before the switch, 1 after it.
    ASSERT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 3; }, GUI_BOUND));
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    EXPECT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 1; }, GUI_BOUND)) << shown_rows(*desk, box);
}

}  // namespace
