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

struct PasteWay {
    const char* name;
    const char* keys;       // pressed in the work list; none: the middle button on a row
    const char* selection;  // what the paste reads
};

class PasteWaysTest : public GuiTest, public ::testing::WithParamInterface<PasteWay> {};

TEST_P(PasteWaysTest, adds_the_url_the_selection_holds) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const std::string url = std::string("http://127.0.0.1:9/") + GetParam().name + ".txt";
    desk->set_clipboard(url, GetParam().selection);
    if (*GetParam().keys) {
        desk->key(GetParam().keys);
    } else {
        desk->click(main, 200, row_y(2), 2);
    }
    EXPECT_TRUE(wait_file_holds("urlr.txt", url)) << read_file(folder.path("urlr.txt"));
}

INSTANTIATE_TEST_SUITE_P(ClipboardPasteTest, PasteWaysTest,
                         ::testing::Values(PasteWay{"ctrl_v", "ctrl+v", "clipboard"},
                                           PasteWay{"shift_insert", "shift+Insert", "clipboard"},
                                           PasteWay{"middle_button", "", "primary"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Between two pastes the clipboard is emptied or its owner went away: the second adds nothing,
// where it once added the first paste's URL again.
struct EmptiedCase {
    const char* name;
    bool ownerGone;
};

class EmptiedClipboardTest : public GuiTest, public ::testing::WithParamInterface<EmptiedCase> {};

TEST_P(EmptiedClipboardTest, pastes_nothing) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const std::string first = "http://127.0.0.1:9/first.txt";
    desk->set_clipboard(first, "clipboard", GetParam().ownerGone ? 1 : 0);
    desk->click(main, PASTE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(wait_file_holds("urlr.txt", first));
    if (GetParam().ownerGone) {
        // A paste asked of an owner still on its way out waits for its answer: the owner must be gone.
        ASSERT_TRUE(wait_until(
            [] { return std::system("pgrep -f 'xclip -selection clipboard -loop[s]' >/dev/null") != 0; },
            GUI_BOUND));
    } else {
        desk->set_clipboard("");
    }
    desk->click(main, PASTE_BUTTON_X, TOOLBAR_Y);
    const std::string last = "http://127.0.0.1:9/last.txt";
    desk->set_clipboard(last);
    desk->click(main, PASTE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(wait_file_holds("urlr.txt", last));
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
}

INSTANTIATE_TEST_SUITE_P(ClipboardPasteTest, EmptiedClipboardTest,
                         ::testing::Values(EmptiedCase{"empty_text", false}, EmptiedCase{"owner_gone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
