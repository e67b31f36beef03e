// Help texts in the status line while a menu item is highlighted or a toolbar button pointed at,
// and the drop window's system menu on the right button.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int HELP_AREA_WIDTH = 319;
constexpr int MENU_ROW_HEIGHT = 17;

class MenuHelpTest : public GuiTest {
  protected:
    int help_lines(const WindowBox& main) const {
        return desk->dark_runs(main.x, main.y + main.h - STATUS_LINE_HEIGHT, HELP_AREA_WIDTH,
                               STATUS_LINE_HEIGHT);
    }
};

TEST_F(MenuHelpTest, a_highlighted_item_shows_its_help_until_the_menu_closes) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    // The window shows before its first paint, when the status line is still dark all over.
    ASSERT_TRUE(wait_until([&] { return help_lines(box) == 0; }, GUI_BOUND));
    desk->click(main, MENU_EDIT_X, MENU_Y);
    desk->move_mouse(main, MENU_EDIT_X + 20, FIRST_MENU_ITEM_Y + 2 * MENU_ROW_HEIGHT);  // "Select All"
    EXPECT_TRUE(wait_until([&] { return help_lines(box) == 1; }, GUI_BOUND));
    // Off the toolbar, whose buttons show their own help where the mouse stays.
    desk->move_mouse(main, MENU_EDIT_X + 20, LIST_TOP + 60);
    ASSERT_EQ(help_lines(box), 1) << "the item stays highlighted";
    desk->key("Escape");
    EXPECT_TRUE(wait_until([&] { return help_lines(box) == 0; }, GUI_BOUND));
}

// As the help page says: pointing at a toolbar button shows its help, and it goes with the mouse.
TEST_F(MenuHelpTest, pointing_at_a_toolbar_button_shows_its_help_until_the_mouse_moves_off) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    ASSERT_TRUE(wait_until([&] { return help_lines(box) == 0; }, GUI_BOUND));
    desk->move_mouse(main, DELETE_BUTTON_X, TOOLBAR_Y);
    EXPECT_TRUE(wait_until([&] { return help_lines(box) == 1; }, GUI_BOUND));
    desk->screenshot(folder.path("pointed.png"));
    desk->move_mouse(main, 300, LIST_TOP + 60);
    EXPECT_TRUE(wait_until([&] { return help_lines(box) == 0; }, GUI_BOUND));
}

TEST_F(MenuHelpTest, the_drop_window_switches_its_mode_from_the_system_menu_on_the_right_button) {
    std::ofstream(folder.path("p.ini")) << "[Quorbel]\r\nWindowMode=1\r\n";
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    auto picture = [&] { return desk->dark_columns(box.x, box.y, box.w, box.h); };
    const std::vector<int> receivePicture = picture();
    desk->click(main, box.w / 2, box.h / 2, 3);
    desk->key("Up Up Return");  // from the bottom: "&Help", then "S&witch Mode"
    EXPECT_TRUE(wait_until([&] { return picture() != receivePicture; }, GUI_BOUND));
}

}  // namespace
