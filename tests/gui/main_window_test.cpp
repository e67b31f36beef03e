// The real program on a real X display: the main window, its menu and toolbar, the work list, the
// New dialog and a message box, driven with the mouse and the keyboard.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/named_case.h"
#include "tests/support/program_run.h"

namespace {

// The middle of the first row: the list starts at 134 and a row is 13 high, so 134 + 13 / 2 = 140,
// the same as row_y(0).
constexpr int FIRST_ROW_Y = 140;

// Only ever listed here; none of these tests starts a transfer, so nothing has to answer at this
// address.
const char* const URL = "http://127.0.0.1:9/some/file.txt";

using MainWindowTest = GuiTest;

TEST_F(MainWindowTest, new_dialog_from_the_toolbar_puts_the_typed_url_in_the_receive_list) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, NEW_BUTTON_X, TOOLBAR_Y);
    const auto dialog = desk->wait_window("Enter URL ", GUI_BOUND);
    ASSERT_TRUE(dialog);
    const auto box = desk->geometry(*dialog);
    ASSERT_TRUE(box);
    // The place is a share of the dialog's measured size, so it follows the dialog when that comes
    // out larger or smaller.
    desk->click(*dialog, box->w / 2, box->h * 24 / 100);  // the URL field
    desk->type(URL);
    desk->key("Return");
    EXPECT_TRUE(wait_file_holds("urlr.txt", URL)) << read_file(folder.path("urlr.txt"));
    EXPECT_TRUE(desk->wait_window_gone("Enter URL ", GUI_BOUND));
}

TEST_F(MainWindowTest, escape_leaves_the_new_dialog_from_the_file_menu_without_an_entry) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, MENU_FILE_X, MENU_Y);
    desk->click(main, MENU_FILE_X + 15, FIRST_MENU_ITEM_Y);  // "New"
    const auto dialog = desk->wait_window("Enter URL ", GUI_BOUND);
    ASSERT_TRUE(dialog);
    const auto box = desk->geometry(*dialog);
    desk->click(*dialog, box->w / 2, box->h * 24 / 100);
    desk->type(URL);
    desk->key("Escape");
    // The first dialog must be gone before the next one is asked for, or the wait below could find
    // the old window by the same title.
    EXPECT_TRUE(desk->wait_window_gone("Enter URL ", GUI_BOUND));
    // The program still answers: a second dialog opens.
    desk->click(main, NEW_BUTTON_X, TOOLBAR_Y);
    EXPECT_TRUE(desk->wait_window("Enter URL ", GUI_BOUND));
    EXPECT_EQ(read_file(folder.path("urlr.txt")).find(URL), std::string::npos);
}

TEST_F(MainWindowTest, clicking_a_row_of_the_work_list_highlights_it_and_again_clears_it) {
    ASSERT_EQ(run_quorbel_in(folder, std::string("add ") + URL).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const auto box = desk->geometry(main);
    ASSERT_TRUE(box);
    // Right of the row's texts, where only its background shows.
    const int x = box->w - 40;
    auto row_colour = [&] { return desk->pixel(box->x + x, box->y + FIRST_ROW_Y); };
    ASSERT_TRUE(wait_until([&] { return row_colour() == "#FFFFFF"; }, GUI_BOUND)) << row_colour();
    desk->click(main, x, FIRST_ROW_Y);
    EXPECT_TRUE(wait_until([&] { return row_colour() == "#000080"; }, GUI_BOUND)) << row_colour();
    desk->click(main, x - 20, FIRST_ROW_Y);  // away from the first click: no double click
    EXPECT_TRUE(wait_until([&] { return row_colour() == "#FFFFFF"; }, GUI_BOUND)) << row_colour();
}

TEST_F(MainWindowTest, a_bad_send_target_gets_a_message_box_that_return_answers) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    // The first click opens the mode list, the second lands one row lower, at 86 + 17 = 103.
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    desk->click(main, NEW_BUTTON_X, TOOLBAR_Y);
    const auto dialog = desk->wait_window("Enter URL ", GUI_BOUND);
    ASSERT_TRUE(dialog);
    const auto box = desk->geometry(*dialog);
    desk->click(*dialog, box->w * 40 / 100, box->h * 24 / 100);  // the target combo box's edit part
    desk->type("bogus");
    desk->key("Return");
    const auto message = desk->wait_window("Message", GUI_BOUND);
    ASSERT_TRUE(message) << "no message box for a target that is no URL";
    desk->key("Return");
    // The message box has to be gone before Escape is sent, so that the key goes to the dialog
    // behind it.
    EXPECT_TRUE(desk->wait_window_gone("Message", GUI_BOUND));
    EXPECT_TRUE(desk->wait_window("Enter URL ", GUI_BOUND)) << "the dialog waits for a better URL";
    desk->key("Escape");
    EXPECT_TRUE(desk->wait_window_gone("Enter URL ", GUI_BOUND));
    // Send targets are looked for in url.txt, whereas the receive tests above read urlr.txt.
    EXPECT_EQ(read_file(folder.path("url.txt")).find("bogus"), std::string::npos);
}

TEST_F(MainWindowTest, a_resized_main_window_lays_out_its_children_again) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const auto before = desk->geometry(main);
    ASSERT_TRUE(before);
    desk->resize(main, before->w + 200, before->h + 150);
    // The new size can arrive some time after the request, so the geometry used below is read only
    // once the height has changed.
    ASSERT_TRUE(wait_until([&] { return desk->geometry(main)->h == before->h + 150; }, GUI_BOUND));
    const auto after = desk->geometry(main);
    // The status line went down to the new bottom, and the work list grew to fill what it left.
    auto colour_at = [&](int x, int y) { return desk->pixel(after->x + x, after->y + y); };
    // Samples the middle of the 16 pixel status line, 8 above the bottom. With a height of 400
    // before, the line moves from y 392 to 542.
    EXPECT_TRUE(
        wait_until([&] { return colour_at(10, after->h - STATUS_LINE_HEIGHT / 2) == "#C0C0C0"; }, GUI_BOUND))
        << colour_at(10, after->h - STATUS_LINE_HEIGHT / 2);
    // Read once without a wait: the grey at the new bottom has already shown that the new layout
    // is painted.
    EXPECT_EQ(colour_at(10, before->h - STATUS_LINE_HEIGHT / 2), "#FFFFFF");
    // This column is 170 pixels right of the old right edge (200 - 30) and still left of the 16
    // pixel scroll bar, so white here shows that the list grew in width too.
    EXPECT_EQ(colour_at(after->w - 30, after->h / 2), "#FFFFFF");
}

TEST_F(MainWindowTest, the_close_box_ends_the_program) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    ASSERT_TRUE(desk->ask_to_close(main));
    // A program that is still running gives an empty optional, which does not equal 0, so a hang
    // fails just as a wrong status does.
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
}

struct NoDisplayCase : NamedCase {
    const char* display;
};

// Built on the plain gtest class instead of GuiTest, because these cases need no display, window
// or desk.
class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, says_so_and_exits_with_2) {
    TempFolder folder;
    auto program = TestProcess::start({QUORBEL_BINARY, "--profile", folder.path("p.ini")}, folder.path(),
                                      {std::string("DISPLAY=") + GetParam().display}, folder.path("out"));
    ASSERT_NE(program, nullptr);
    // A crash cannot pass for the expected status, since a killed program reports 128 + signal,
    // such as 139 for signal 11.
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 2);
    EXPECT_NE(read_file(folder.path("out")).find("quorbel --headless"), std::string::npos)
        << read_file(folder.path("out"));
}

INSTANTIATE_TEST_SUITE_P(MainWindowTest, NoDisplayTest,
                         ::testing::Values(NoDisplayCase{"unset", ""}, NoDisplayCase{"no_server", ":4095"}),
                         CaseName());

}  // namespace
