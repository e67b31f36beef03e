// Texts that the display's font makes wider than the templates planned for are shown whole: the
// About box's memory line and the labels and numbers of the Options dialog, at 96 and 192 dots per
// inch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "resources/dialogs/dialog_list.h"
#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"

namespace {

constexpr int CONFIG_BUTTON_X = 224;

// Runs of columns with dark pixels: the glyphs (or groups of touching glyphs) of a line.
std::vector<std::pair<int, int>> dark_runs_of(const std::vector<int>& columns) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
        if (columns[static_cast<size_t>(x)] == 0) {
            continue;
        }
        if (runs.empty() || runs.back().second != x - 1) {
            runs.emplace_back(x, x);
        } else {
            runs.back().second = x;
        }
    }
    return runs;
}

// A dialog's place on the screen, with its template's size in dialog units.
struct DialogPlace {
    WindowBox box;
    int widthDu, heightDu;
    int x(int du) const { return box.x + du * box.w / widthDu; }
    int y(int du) const { return box.y + du * box.h / heightDu; }
};

using TextsFitTest = GuiTest;

// The line "NNN bytes total" reaches past the 73 units the template gives it and ends before the
// frame around it, where a cut line would stop.
TEST_F(TextsFitTest, the_about_box_shows_the_whole_memory_line) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->key("alt+h");
    desk->key("a");  // "&About.."
    const auto about = desk->wait_window(" About Quorbel", GUI_BOUND);
    ASSERT_TRUE(about);
    const DialogPlace place{*desk->geometry(*about), 165, 133};
    const int left = place.x(70);
    const int frameRight = place.x(6 + 153);
    std::vector<std::pair<int, int>> runs;
    ASSERT_TRUE(wait_until(
        [&] {
            runs = dark_runs_of(
                desk->dark_columns(left, place.y(75), frameRight - left - 1, place.y(83) - place.y(75)));
            return !runs.empty();
        },
        GUI_BOUND));
    const int lastDark = left + runs.back().second;
    EXPECT_GT(lastDark, place.x(70 + 73)) << "the line stops at its template's width";
    EXPECT_LT(lastDark, frameRight - 3) << "the line is cut at the frame";
}

// The settings dialog's "Options.." button. The program cuts the dialog off at its rule (121 units
// down) while the proxy half is hidden, so the shown height is 121 units. The toolbar grows by
// `zoom` on a dense screen.
std::optional<std::string> open_options(Desk& desk, const std::string& main, int zoom) {
    desk.click(main, CONFIG_BUTTON_X * zoom, TOOLBAR_Y * zoom);
    const auto setting = desk.wait_window("Setting", GUI_BOUND);
    if (!setting) {
        return std::nullopt;
    }
    const DialogPlace place{*desk.geometry(*setting), 254, 121};
    desk.click(*setting, place.x(207 + 20) - place.box.x, place.y(90 + 8) - place.box.y);
    return desk.wait_window("Options..", GUI_BOUND);
}

// Each label of the Options dialog ends before the end of its place, where a cut one would stop,
// and a five-digit count shows whole in its field.
void expect_options_texts_fit(Desk& desk, const std::string& main, const std::string& shot, int zoom) {
    const auto options = open_options(desk, main, zoom);
    ASSERT_TRUE(options);
    const DialogPlace place{*desk.geometry(*options), OPTIONS_DIALOG.width, OPTIONS_DIALOG.height};
    desk.screenshot(shot);
    if (const char* keep = std::getenv("QUORBEL_GUI_SHOTS")) {
        std::filesystem::copy_file(shot,
                                   std::string(keep) + "/" + std::filesystem::path(shot).filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (int row = 0; row < 4; ++row) {
        const int top = place.y(7 + row * 18 + 2);
        const int left = place.x(7);
        const int right = place.x(7 + 220);
        std::vector<std::pair<int, int>> runs;
        ASSERT_TRUE(wait_until(
            [&] {
                runs = dark_runs_of(desk.dark_columns(left, top, right - left, place.y(10) - place.y(0)));
                return !runs.empty();
            },
            GUI_BOUND))
            << "row " << row;
        EXPECT_LT(left + runs.back().second, right - 4) << "the label of row " << row << " is cut";
    }
    const int fieldLeft = place.x(232) + 3;
    const int fieldWidth = place.x(232 + 50) - fieldLeft - 3;
    EXPECT_TRUE(wait_until(
        [&] {
            // Five digits, and the caret where it stands apart from the first.
            const auto runs = dark_runs_of(
                desk.dark_columns(fieldLeft, place.y(7) + 3, fieldWidth, place.y(19) - place.y(7) - 6));
            return runs.size() == 5 || runs.size() == 6;
        },
        GUI_BOUND))
        << "32767 shows whole";
}

TEST_F(TextsFitTest, the_options_dialog_shows_its_labels_and_counts_whole) {
    std::ofstream(folder.path("p.ini")) << "[Quorbel]\r\nCycleDownload=32767\r\n";
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    expect_options_texts_fit(*desk, main, folder.path("options-96.png"), 1);
}

class DenseScreenTest : public GuiTest {
  protected:
    DenseScreenTest() { screenDotsPerInch = 192; }
};

// At 96 dots per inch the box is 165 units of 6 / 4 pixels wide; twice as dense, twice as wide.
TEST_F(DenseScreenTest, dialogs_and_their_font_grow_with_the_screens_dots_per_inch) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->key("alt+h");
    desk->key("a");
    const auto about = desk->wait_window(" About Quorbel", GUI_BOUND);
    ASSERT_TRUE(about);
    EXPECT_GE(desk->geometry(*about)->w, 2 * 165 * 6 / 4 - 20);
}

// Twice as dense on a screen as large as such densities come.
class DenseLargeScreenTest : public GuiTest {
  protected:
    DenseLargeScreenTest() {
        screenDotsPerInch = 192;
        screenSize = "2560x1600";
    }
};

TEST_F(DenseLargeScreenTest, the_options_dialog_shows_its_labels_and_counts_whole) {
    std::ofstream(folder.path("p.ini")) << "[Quorbel]\r\nCycleDownload=32767\r\n";
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    expect_options_texts_fit(*desk, main, folder.path("options-192.png"), 2);
}

}  // namespace
