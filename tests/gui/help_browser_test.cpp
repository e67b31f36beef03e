// Help on a desktop without xdg-open: the system's browser shows the page, and without any
// browser a message says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int HELP_BUTTON_X = 480;

class HelpBrowserTest : public GuiTest {
  protected:
    // Starts quorbel with nothing on PATH but the folder `bin`.
    std::optional<std::string> start_with_path_of(const std::string& bin) {
        program = TestProcess::start({QUORBEL_BINARY, "--profile", folder.path("p.ini")}, folder.path(),
                                     {"DISPLAY=" + server->display(), "PATH=" + bin, "BROWSER="},
                                     folder.path("quorbel.out"));
        return desk->wait_window("Quorbel", GUI_BOUND);
    }
};

TEST_F(HelpBrowserTest, without_xdg_open_the_system_browser_opens_the_page) {
    const std::string bin = folder.path("bin");
    std::filesystem::create_directory(bin);
    write_file(bin + "/x-www-browser",
               "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + folder.path("opened") + "'\n");
    ::chmod((bin + "/x-www-browser").c_str(), 0755);
    const auto main = start_with_path_of(bin);
    ASSERT_TRUE(main) << program_output();
    desk->click(*main, HELP_BUTTON_X, TOOLBAR_Y);
    EXPECT_TRUE(wait_file_holds("opened", "index.html")) << program_output();
}

TEST_F(HelpBrowserTest, without_any_browser_a_message_says_so) {
    const std::string bin = folder.path("empty");
    std::filesystem::create_directory(bin);
    const auto main = start_with_path_of(bin);
    ASSERT_TRUE(main) << program_output();
    desk->click(*main, HELP_BUTTON_X, TOOLBAR_Y);
    const auto message = desk->wait_window("Help", GUI_BOUND);
    ASSERT_TRUE(message) << program_output();
    desk->key("Return");
    EXPECT_TRUE(desk->wait_window_gone("Help", GUI_BOUND));
}

}  // namespace
