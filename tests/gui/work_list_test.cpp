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

// Entry i is /b<i>.txt on local port 9, so entry_url(1) ends in "/b1.txt". The tests tell entries
// apart in urlr.txt by these names.
std::string entry_url(int i) {
    return "http://127.0.0.1:9/b" + std::to_string(i) + ".txt";
}

// Counts newlines, so a last line without one would not count. Used on urlr.txt it gives the
// number of entries, as each takes one ended line there.
int lines_of(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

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
    const WindowBox box = *desk->geometry(main);
    // The clicks below go to fixed places, so the rows must be on the screen first.
    ASSERT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 3; }, GUI_BOUND)) << shown_rows(*desk, box);
    // Plain clicks add to the selection: the case {0, 1, 2} clicks three rows and expects one
    // Delete to take them all.
    for (int row : GetParam().clicked) {
        desk->click(main, box.w - 40, row_y(row));
    }
    desk->click(main, DELETE_BUTTON_X, TOOLBAR_Y);
    // Three entries were added, so {0} leaves 2 and {0, 1, 2} leaves 0.
    const int left = 3 - static_cast<int>(GetParam().clicked.size());
    // The file is awaited before the screen, so a failure in the next check means that the list
    // changed and its rows did not follow.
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
    // The log naming hello.txt shows that the download has got as far as being recorded, before
    // the progress window is looked for.
    ASSERT_TRUE(wait_until(
        [&] { return read_file(folder.path("logr.txt")).find("hello.txt") != std::string::npos; }, GUI_BOUND))
        << program_output();
    const auto progress = desk->wait_window("Receiving...", GUI_BOUND);
    ASSERT_TRUE(progress);
    const WindowBox progressBox = *desk->geometry(*progress);
    // The place is a share of the window's height, not a fixed number of pixels: a height of 200
    // gives y = 180.
    desk->click(*progress, progressBox.w / 2, progressBox.h * 90 / 100);  // "OK" of the run that is done
    ASSERT_TRUE(desk->wait_window_gone("Receiving...", GUI_BOUND));
    EXPECT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 0; }, GUI_BOUND)) << shown_rows(*desk, box);
}

// Three entries to receive and one to send give the two lists different row counts, so going from
// 3 rows to 1 shows that the other list is on the screen.
TEST_F(WorkListTest, switching_to_send_shows_only_the_send_list) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(run_quorbel_in(folder, "add " + entry_url(i)).status, 0);
    }
    write_file(folder.path("up.txt"), "x");
    ASSERT_EQ(run_quorbel_in(folder, "send-to ftp://127.0.0.1:9/in/ " + folder.path("up.txt")).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    ASSERT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 3; }, GUI_BOUND));
    // The first click opens the mode list, the second takes the row one height below it.
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    EXPECT_TRUE(wait_until([&] { return shown_rows(*desk, box) == 1; }, GUI_BOUND)) << shown_rows(*desk, box);
}

// Where the right button's menu shows its items: below and right of the click, one row each.
int entry_menu_item_y(int clickY, int item) {
    // Items count from 0, so item 1 lies at clickY + 9 + 17 = clickY + 26.
    constexpr int FIRST_ITEM = 9;
    constexpr int ITEM_HEIGHT = 17;
    return clickY + FIRST_ITEM + item * ITEM_HEIGHT;
}

// Keeps what the tests of entries share: the list file as it was before the program started, the
// main window and its box. The box is read once, so a test that resized the window would have to
// read it again.
class EntriesTest : public GuiTest {
  protected:
    // Returns void because the ASSERT macros need that. The entries are added by separate runs
    // before the window opens, and it returns once their rows can be clicked.
    void start_with_entries(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(run_quorbel_in(folder, "add " + entry_url(i)).status, 0);
        }
        // Read before the program starts, so a later comparison is with the list as the command
        // line left it.
        listed = read_file(folder.path("urlr.txt"));
        main = start_program();
        ASSERT_FALSE(main.empty()) << program_output();
        box = *desk->geometry(main);
        ASSERT_TRUE(wait_until([&] { return shown_rows(*desk, box) == count; }, GUI_BOUND));
    }

    // Watches the file, not the screen, and returns a bool so that the caller chooses between
    // ASSERT and EXPECT.
    bool wait_entries(int count) {
        return wait_until([&] { return lines_of(read_file(folder.path("urlr.txt"))) == count; }, GUI_BOUND);
    }

    std::string listed;
    std::string main;
    WindowBox box{};
};

// Rows 1 and 3 of four are not neighbours, so putting both back in one block, or at the end, would
// give another order.
TEST_F(EntriesTest, ctrl_z_brings_back_what_delete_removed_at_its_places) {
    start_with_entries(4);
    desk->click(main, box.w - 40, row_y(1));
    desk->click(main, box.w - 40, row_y(3));
    desk->key("Delete");
    ASSERT_TRUE(wait_entries(2));
    desk->key("ctrl+z");
    ASSERT_TRUE(wait_entries(4));
    // Comparing the whole text checks the order and every field of the entries, not just their
    // number.
    EXPECT_EQ(read_file(folder.path("urlr.txt")), listed);
}

TEST_F(EntriesTest, the_right_button_s_menu_deletes_that_entry_alone) {
    start_with_entries(3);
    desk->click(main, box.w - 40, row_y(0));  // selected, and stays
    // Button 3 is the right button in X. It is pressed on row 1 while row 0 is the selected one,
    // so the menu must act on the row under the pointer.
    desk->click(main, 200, row_y(1), 3);
    desk->click(main, 230, entry_menu_item_y(row_y(1), 1));  // "Delete This Entry"
    ASSERT_TRUE(wait_entries(2));
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_EQ(list.find("/b1.txt"), std::string::npos) << list;
    // Entries b0 and b2 remain here. If the menu had dropped the selection, Delete would not take
    // b0 and leave b2 alone.
    desk->key("Delete");  // the first entry was still selected
    ASSERT_TRUE(wait_entries(1));
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("/b2.txt"), std::string::npos);
}

TEST_F(EntriesTest, a_double_click_receives_that_entry_alone) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    for (const char* name : {"/hello.txt", "/missing-one.txt", "/missing-two.txt"}) {
        ASSERT_EQ(run_quorbel_in(folder, "add " + nginx->url(name)).status, 0);
    }
    main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    box = *desk->geometry(main);
    desk->click(main, box.w - 40, row_y(2));  // selected before: the double click takes the first alone
    desk->double_click(main, box.w - 40, row_y(0));
    ASSERT_TRUE(wait_until(
        [&] { return read_file(folder.path("logr.txt")).find("hello.txt") != std::string::npos; }, GUI_BOUND))
        << program_output();
    // No other entry is selected, so the run ends after this one.
    EXPECT_TRUE(wait_entries(2));
    EXPECT_TRUE(close_ended_run());
    // Neither missing file may appear in the log: one was never selected, the other was selected
    // before the double click.
    EXPECT_EQ(read_file(folder.path("logr.txt")).find("missing"), std::string::npos);
    // The state stands before the URL, parted by a tab, so this finds the entry itself still
    // waiting.
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("Awaiting_command\t" + nginx->url("/missing-two.txt")),
              std::string::npos)
        << read_file(folder.path("urlr.txt"));
}

// The status line's right part, right of the help area, holds the count of selected entries.
bool status_line_has_text(const Desk& desk, const WindowBox& box) {
    // Only the part from x = 326 is searched for dark pixels, less 4 pixels at the right and 2
    // above and below. A window 700 wide gives 370 pixels to search.
    constexpr int LIST_STATUS_X = 326;
    return desk.dark_runs(box.x + LIST_STATUS_X, box.y + box.h - STATUS_LINE_HEIGHT + 2,
                          box.w - LIST_STATUS_X - 4, STATUS_LINE_HEIGHT - 4) > 0;
}

TEST_F(EntriesTest, the_status_line_counts_the_selection_also_after_a_run_that_leaves_failed_entries) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    for (const char* name : {"/hello.txt", "/missing-one.txt", "/missing-two.txt"}) {
        ASSERT_EQ(run_quorbel_in(folder, "add " + nginx->url(name)).status, 0);
    }
    main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    box = *desk->geometry(main);
    // The part must start out blank, or the wait for text below would prove nothing.
    ASSERT_FALSE(status_line_has_text(*desk, box));
    desk->click(main, box.w - 40, row_y(0));
    desk->click(main, box.w - 40, row_y(2));
    ASSERT_TRUE(wait_until([&] { return status_line_has_text(*desk, box); }, GUI_BOUND));
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(
        wait_until([&] { return read_file(folder.path("logr.txt")).find("hello.txt") != std::string::npos; },
                   GUI_BOUND));
    // hello.txt is done and leaves the list, so /missing-two.txt moves up from row 2 to row 1.
    ASSERT_TRUE(wait_entries(2));
    ASSERT_TRUE(close_ended_run());
    EXPECT_TRUE(wait_until([&] { return status_line_has_text(*desk, box); }, GUI_BOUND))
        << "the failed entry stays selected";
    // The failed entry, now the second: its mark goes, its reason stays while it has the focus.
    desk->click(main, box.w - 60, row_y(1));
    // Marked and unmarked again, the entry that never ran has the focus: no count, no reason.
    desk->click(main, box.w - 60, row_y(0));
    // This lands 20 pixels from the click before it, as two clicks on one spot could count as a
    // double click, which starts a download.
    desk->click(main, box.w - 80, row_y(0));
    EXPECT_TRUE(wait_until([&] { return !status_line_has_text(*desk, box); }, GUI_BOUND));
}

}  // namespace
