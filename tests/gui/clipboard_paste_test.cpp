// Paste takes what the clipboard holds at that moment, also right after another program put a
// new text there.
#include <gtest/gtest.h>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int PASTE_BUTTON_X = 96;

using ClipboardPasteTest = GuiTest;

TEST_F(ClipboardPasteTest, each_paste_takes_the_clipboards_latest_text) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    for (const std::string url : {"http://127.0.0.1:9/first.txt", "http://127.0.0.1:9/second.txt"}) {
        desk->set_clipboard(url);
        desk->click(main, PASTE_BUTTON_X, TOOLBAR_Y);
        EXPECT_TRUE(wait_file_holds("urlr.txt", url)) << read_file(folder.path("urlr.txt"));
    }
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

}  // namespace
