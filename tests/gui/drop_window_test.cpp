// The drop window on a screen larger than the old 1024 x 768: one size however it is reached, and
// the normal window back at the size of the real screen. The window manager offers it no resizing.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

class DropWindowSizeTest : public GuiTest {
  protected:
    DropWindowSizeTest() { screenSize = "1280x1024"; }
};

TEST_F(DropWindowSizeTest, has_one_size_whether_started_or_switched_to) {
    std::ofstream(folder.path("p.ini")) << "[Quorbel]\r\nWindowMode=1\r\n";
    std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox started = *desk->geometry(main);
    // Back to the normal window, which fills the real screen's width.
    desk->double_click(main, started.w / 2, started.h / 2);
    ASSERT_TRUE(wait_until([&] { return desk->geometry(main)->w > 1100; }, GUI_BOUND))
        << desk->geometry(main)->w;
    desk->key("alt+t");
    desk->key("d");  // "&Drop Window"
    ASSERT_TRUE(wait_until([&] { return desk->geometry(main)->w < 200; }, GUI_BOUND));
    const WindowBox switched = *desk->geometry(main);
    EXPECT_EQ(switched.w, started.w);
    EXPECT_EQ(switched.h, started.h);
}

TEST_F(DropWindowSizeTest, the_window_manager_can_neither_resize_nor_maximize_it) {
    std::ofstream(folder.path("p.ini")) << "[Quorbel]\r\nWindowMode=1\r\n";
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    std::string actions;
    EXPECT_TRUE(wait_until(
        [&] {
            actions = desk->property(main, "_NET_WM_ALLOWED_ACTIONS");
            return actions.find("_NET_WM_ACTION_MOVE") != std::string::npos &&
                   actions.find("RESIZE") == std::string::npos &&
                   actions.find("MAXIMIZE") == std::string::npos;
        },
        GUI_BOUND))
        << actions;
    // Back as the normal window, it can be both again.
    const WindowBox box = *desk->geometry(main);
    desk->double_click(main, box.w / 2, box.h / 2);
    EXPECT_TRUE(wait_until(
        [&] {
            actions = desk->property(main, "_NET_WM_ALLOWED_ACTIONS");
            return actions.find("_NET_WM_ACTION_RESIZE") != std::string::npos &&
                   actions.find("_NET_WM_ACTION_MAXIMIZE_HORZ") != std::string::npos;
        },
        GUI_BOUND))
        << actions;
}

}  // namespace
