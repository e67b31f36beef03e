// The installed program opens the help installed beside it, not the source tree's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/gui/gui_fixture.h"

namespace {

// Clicks are given in the main window's own coordinates, so this point holds wherever the window
// is placed on the screen.
constexpr int TOOLBAR_Y = 45;
constexpr int HELP_BUTTON_X = 480;

using InstalledHelpTest = GuiTest;

TEST_F(InstalledHelpTest, help_opens_the_installed_pages) {
    const std::string prefix = folder.path("prefix");
    // The build tree is taken to be the folder that holds the tested binary, and `cmake --install`
    // needs that folder to find its install script.
    const std::string build = std::filesystem::path(QUORBEL_BINARY).parent_path().string();
    ASSERT_EQ(std::system(("cmake --install '" + build + "' --prefix '" + prefix + "' >/dev/null").c_str()),
              0);

    // The desktop's opener, replaced by one that notes what it was asked to open.
    const std::string bin = folder.path("bin");
    std::filesystem::create_directory(bin);
    write_file(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + folder.path("opened") + "'\n");
    ::chmod((bin + "/xdg-open").c_str(), 0755);

    // The stub's folder comes first on the PATH, so a lookup of xdg-open finds it before the
    // system's own.
    program = TestProcess::start({prefix + "/bin/quorbel", "--profile", folder.path("p.ini")}, folder.path(),
                                 {"DISPLAY=" + server->display(), "PATH=" + bin + ":" + std::getenv("PATH")},
                                 folder.path("quorbel.out"));
    const auto main = desk->wait_window("Quorbel", GUI_BOUND);
    ASSERT_TRUE(main) << program_output();
    desk->click(*main, HELP_BUTTON_X, TOOLBAR_Y);
    // The newline belongs to the awaited text: printf writes it last, so the line is complete when
    // it is read below.
    ASSERT_TRUE(wait_file_holds("opened", "index.html\n")) << program_output();
    const std::string url = read_file(folder.path("opened"));
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    const std::string page = url.substr(7, url.size() - 8);
    EXPECT_EQ(std::filesystem::weakly_canonical(page),
              std::filesystem::path(prefix + "/share/quorbel/help/index.html"))
        << url;
}

}  // namespace
