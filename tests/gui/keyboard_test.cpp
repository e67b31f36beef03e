// The keyboard as a user works with it: the New dialog takes a typed URL at once, Tab follows the
// dialog's order, the work list moves with the arrows and marks with Space, Shift and the mouse,
// Delete deletes, Alt opens the menu, and the log dialog's list keeps its keys.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/named_case.h"
#include "tests/support/program_run.h"

namespace {

const char* const URL = "http://127.0.0.1:9/typed.txt";

int lines_of(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct NewDialogCase : NamedCase {
    const char* keysBefore;  // pressed after the dialog opened, before typing
};

class NewDialogKeysTest : public GuiTest, public ::testing::WithParamInterface<NewDialogCase> {};

// Four Tabs go round OK, Cancel and Help back to the URL field.
TEST_P(NewDialogKeysTest, takes_the_typed_url_without_a_click) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, NEW_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(desk->wait_window("Enter URL ", GUI_BOUND));
    if (*GetParam().keysBefore) {
        desk->key(GetParam().keysBefore);
    }
    desk->type(URL);
    desk->key("Return");
    EXPECT_TRUE(wait_file_holds("urlr.txt", URL)) << read_file(folder.path("urlr.txt"));
    EXPECT_TRUE(desk->wait_window_gone("Enter URL ", GUI_BOUND));
}

INSTANTIATE_TEST_SUITE_P(
    KeyboardTest, NewDialogKeysTest,
    ::testing::Values(NewDialogCase{"at_once", ""}, NewDialogCase{"after_tab_round", "Tab Tab Tab Tab"},
                      NewDialogCase{"after_shift_tab_round", "shift+Tab shift+Tab shift+Tab shift+Tab"}),
    CaseName());

class WorkListKeysTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(run_quorbel_in(folder, "add http://127.0.0.1:9/k" + std::to_string(i) + ".txt").status,
                      0);
        }
        main = start_program();
        ASSERT_FALSE(main.empty()) << program_output();
        box = *desk->geometry(main);
    }

    // Deletes what is selected with the Delete key and gives the entries that stay.
    std::string delete_selected(int expectedLeft) {
        desk->key("Delete");
        wait_until([&] { return lines_of(read_file(folder.path("urlr.txt"))) == expectedLeft; }, GUI_BOUND);
        std::string left;
        for (int i = 0; i < 5; ++i) {
            const std::string name = "k" + std::to_string(i) + ".txt";
            left +=
                read_file(folder.path("urlr.txt")).find(name) != std::string::npos ? std::to_string(i) : "";
        }
        return left;
    }

    std::string main;
    WindowBox box{};
};

// The work list has the keyboard from the start; Tab goes to the mode list and back. The arrows
// only move the focus item, Space toggles the entry there and Shift marks a range from it.
TEST_F(WorkListKeysTest, the_list_has_the_keys_at_start_and_after_a_tab_round) {
    desk->key("Down space Tab Tab Down Down space");  // 1, then 3, still in receive mode
    EXPECT_EQ(delete_selected(3), "024");
}

TEST_F(WorkListKeysTest, arrows_move_the_focus_and_space_toggles) {
    desk->key("Down Down space End space Up space Next Home");
    EXPECT_EQ(delete_selected(2), "01");
}

TEST_F(WorkListKeysTest, shift_arrows_select_a_range_from_the_last_toggled_entry) {
    desk->key("Down space shift+Down shift+Down");  // 1 to 3
    EXPECT_EQ(delete_selected(2), "04");
}

TEST_F(WorkListKeysTest, space_adds_the_entry_that_ctrl_moved_to) {
    desk->key("Home space ctrl+Down ctrl+Down space");  // 0, then 2 added
    EXPECT_EQ(delete_selected(3), "134");
}

TEST_F(WorkListKeysTest, arrows_keep_a_selection_made_with_the_mouse) {
    desk->click(main, box.w - 40, row_y(0));
    desk->click(main, box.w - 40, row_y(2));
    desk->key("Down Down Up End");
    EXPECT_EQ(delete_selected(3), "134");
}

TEST_F(WorkListKeysTest, ctrl_a_selects_every_entry) {
    desk->key("ctrl+a");
    EXPECT_EQ(delete_selected(0), "");
}

TEST_F(WorkListKeysTest, shift_click_selects_the_range_and_ctrl_click_adds) {
    desk->click(main, box.w - 40, row_y(1));
    desk->key_down("shift");
    desk->click(main, box.w - 40, row_y(3));
    desk->key_up("shift");
    desk->key_down("ctrl");
    desk->click(main, box.w - 40, row_y(0));
    desk->key_up("ctrl");
    EXPECT_EQ(delete_selected(1), "4");
}

TEST_F(WorkListKeysTest, alt_and_the_marked_letters_reach_the_menu) {
    desk->key("alt+e");
    desk->key("s");  // "&Select All"
    EXPECT_EQ(delete_selected(0), "");
}

struct LogKeysCase : NamedCase {
    const char* keys;
};

class LogDialogKeysTest : public GuiTest, public ::testing::WithParamInterface<LogKeysCase> {};

// Clear (command 1) empties the log without a question, so no stray key may reach it.
TEST_P(LogDialogKeysTest, stray_keys_do_not_clear_the_log) {
    const std::string log =
        "12/22/26 06:24\tC:\\tmp\\a.txt\thttp://x/a.txt\r\n12/22/26 "
        "06:25\tC:\\tmp\\b.txt\thttp://x/b.txt\r\n";
    write_file(folder.path("logr.txt"), log);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, LOG_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(desk->wait_window("FTP/HTTP Download Log", GUI_BOUND));
    desk->key(GetParam().keys);
    desk->key("Escape");
    ASSERT_TRUE(desk->wait_window_gone("FTP/HTTP Download Log", GUI_BOUND));
    EXPECT_EQ(read_file(folder.path("logr.txt")), log);
}

INSTANTIATE_TEST_SUITE_P(KeyboardTest, LogDialogKeysTest,
                         ::testing::Values(LogKeysCase{"down_past_the_end", "Down Down Down Down space"},
                                           LogKeysCase{"tab_and_space", "Tab space"}),
                         CaseName());

}  // namespace
