// The main window comes back at the size and place the user left it, at 1280 x 800.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/gui/gui_fixture.h"

namespace {

// Resizes and moves the main window, closes the program, starts it again and expects the same box.
// The place passes from one run to the next through p.ini, so the first run must have exited
// before the second starts.
class WindowGeometryTest : public GuiTest {
  protected:
    WindowGeometryTest() { screenSize = "1280x800"; }
};

TEST_F(WindowGeometryTest, size_and_place_are_those_of_the_last_exit) {
    std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->resize(main, 700, 460);
    ASSERT_TRUE(wait_until([&] { return desk->geometry(main)->w == 700; }, GUI_BOUND));
    std::system(("DISPLAY=" + server->display() + " xdotool windowmove " + main + " 300 200").c_str());
    // Any x beyond 250 will do, since a window's frame may shift it from the 300 asked for.
    ASSERT_TRUE(wait_until([&] { return desk->geometry(main)->x > 250; }, GUI_BOUND));
    // The box is read back from the desk, so the second run is held to where the window really
    // stood.
    const WindowBox left = *desk->geometry(main);
    ASSERT_TRUE(desk->ask_to_close(main));
    ASSERT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
    ASSERT_NE(read_file(folder.path("p.ini")).find("WindowWidth="), std::string::npos)
        << read_file(folder.path("p.ini"));

    main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    WindowBox back{};
    EXPECT_TRUE(wait_until(
        [&] {
            back = *desk->geometry(main);
            return back.x == left.x && back.y == left.y && back.w == left.w && back.h == left.h;
        },
        GUI_BOUND))
        << back.x << "," << back.y << " " << back.w << "x" << back.h << " left at " << left.x << "," << left.y
        << " " << left.w << "x" << left.h << "\n"
        << read_file(folder.path("p.ini"));
}

}  // namespace
