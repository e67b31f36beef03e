// The settings dialog on the display: the download folder as the desktop names it, chosen with
// the desktop's folder chooser, and Tab that keeps out of the hidden proxy half.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int CONFIG_BUTTON_X = 224;

std::string native_to_dos_for_test(const std::string& path) {
    std::string dos = "C:" + path;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

class SettingsWindowTest : public GuiTest {
  protected:
    SettingsWindowTest() { screenSize = "1280x800"; }

    // Opens the dialog; its place with the template's width and the 121 units it shows while the
    // proxy half is hidden.
    std::optional<std::string> open_settings(const std::string& main) {
        desk->click(main, CONFIG_BUTTON_X, TOOLBAR_Y);
        const auto setting = desk->wait_window("Setting", GUI_BOUND);
        if (setting) {
            box = *desk->geometry(*setting);
        }
        return setting;
    }
    int x(int du) const { return du * box.w / 254; }
    int y(int du) const { return du * box.h / 121; }

    std::string field_text(const std::string& dialog, int xDu, int yDu) {
        desk->click(dialog, x(xDu), y(yDu));
        desk->key("ctrl+a ctrl+c");
        return desk->clipboard();
    }

    WindowBox box{};
};

TEST_F(SettingsWindowTest, browse_puts_the_chosen_folder_in_the_field_and_ok_stores_it_dos_style) {
    std::filesystem::create_directory(folder.path("chosen"));
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const auto setting = open_settings(main);
    ASSERT_TRUE(setting);
    EXPECT_EQ(field_text(*setting, 100, 29), folder.path());
    desk->click(*setting, x(160 + 16), y(22 + 7));  // "Browse.."
    const auto chooser = desk->wait_window("Download Dir", GUI_BOUND);
    ASSERT_TRUE(chooser) << program_output();
    // Typed as a path, which every chooser takes, rather than clicked in a list that each draws
    // its own way; over what the name field may hold already.
    desk->key("ctrl+a");
    desk->type(folder.path("chosen"));
    desk->key("Return");
    ASSERT_TRUE(desk->wait_window_gone("Download Dir", GUI_BOUND));
    EXPECT_TRUE(wait_until([&] { return field_text(*setting, 100, 29) == folder.path("chosen"); }, GUI_BOUND))
        << desk->clipboard();
    desk->key("Return");  // the default button, OK
    ASSERT_TRUE(desk->wait_window_gone("Setting", GUI_BOUND));
    EXPECT_TRUE(wait_file_holds("p.ini", "DOWNLOAD=" + native_to_dos_for_test(folder.path("chosen")) + "\n"))
        << read_file(folder.path("p.ini"));
}

// Typing after every Tab reaches only the fields the user sees: the proxy fields stay empty.
TEST_F(SettingsWindowTest, tab_and_typing_leave_the_hidden_proxy_fields_alone) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const auto setting = open_settings(main);
    ASSERT_TRUE(setting);
    desk->click(*setting, x(100), y(14));  // the e-mail field
    for (int i = 0; i < 25; ++i) {
        desk->key("Tab");
        desk->type("9");
    }
    desk->click(*setting, x(73 + 5), y(105 + 6));  // "Firewall"
    ASSERT_TRUE(wait_until([&] { return desk->geometry(*setting)->h > box.h + 50; }, GUI_BOUND));
    const int collapsedHeight = box.h;
    box = *desk->geometry(*setting);
    box.h = collapsedHeight;  // the same units as before
    EXPECT_EQ(field_text(*setting, 100, 146 + 6), "");
    EXPECT_EQ(field_text(*setting, 80, 161 + 6), "23") << "the HTTP proxy port as it was";
    desk->key("Escape");
    EXPECT_TRUE(desk->wait_window_gone("Setting", GUI_BOUND));
}

}  // namespace
