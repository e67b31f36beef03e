// The send-target dialog's history of URLs drops down under its field, as wide as the field.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int DIALOG_WIDTH_DU = 220;
constexpr int DIALOG_HEIGHT_DU = 73;

using SendTargetTest = GuiTest;

TEST_F(SendTargetTest, the_history_opens_under_the_field_and_a_pick_fills_it) {
    write_file(folder.path("url.txt"), "ftp://127.0.0.1:9/first/\r\nftp://127.0.0.1:9/second/\r\n");
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, MODE_LIST_X, MODE_LIST_Y);
    desk->click(main, MODE_LIST_X, MODE_LIST_Y + MODE_ROW_HEIGHT);  // "Send"
    desk->click(main, NEW_BUTTON_X, TOOLBAR_Y);
    const auto dialog = desk->wait_window("Enter URL ", GUI_BOUND);
    ASSERT_TRUE(dialog) << program_output();
    const WindowBox box = *desk->geometry(*dialog);
    auto x = [&](int du) { return du * box.w / DIALOG_WIDTH_DU; };
    auto y = [&](int du) { return du * box.h / DIALOG_HEIGHT_DU; };
    desk->click(*dialog, x(30 + 177) - 6, y(12) + 8);  // the arrow at the field's right end
    // The first URL of the history, in the menu under the field's left half.
    const int below = box.y + y(12) + 24;
    EXPECT_TRUE(wait_until([&] { return desk->dark_runs(box.x + x(30), below, x(80), 14) > 0; }, GUI_BOUND));
    desk->key("Down Return");
    EXPECT_TRUE(wait_until(
        [&] {
            desk->key("ctrl+a ctrl+c");
            return desk->clipboard() == "ftp://127.0.0.1:9/first/";
        },
        GUI_BOUND))
        << desk->clipboard();
}

}  // namespace
