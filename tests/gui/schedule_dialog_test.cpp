// The schedule dialog: its arrows step the part of the time where the user put the caret, and the
// window manager has room for its whole caption.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/program_run.h"

namespace {

constexpr int DIALOG_WIDTH_DU = 250;
constexpr int INDENT_DU = 28;  // where the template's controls begin
constexpr int DIALOG_HEIGHT_DU = 99;

int minutes_of(const std::string& time) {
    int hours = -1, minutes = -1;
    return std::sscanf(time.c_str(), "%d:%d", &hours, &minutes) == 2 ? hours * 60 + minutes : -1;
}

using ScheduleDialogTest = GuiTest;

TEST_F(ScheduleDialogTest, the_arrows_step_the_hours_or_the_minutes_where_the_caret_is) {
    ASSERT_EQ(run_quorbel_in(folder, "add http://127.0.0.1:9/later.txt").status,
              0);  // nothing to schedule else
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->key("alt+t");
    desk->key("e");  // "R&eceive Later"
    const auto dialog = desk->wait_window("Enter time to schedule download", GUI_BOUND);
    ASSERT_TRUE(dialog);
    const WindowBox box = *desk->geometry(*dialog);
    auto at = [&](int xDu, int yDu) {
        return std::pair{xDu * box.w / DIALOG_WIDTH_DU, yDu * box.h / DIALOG_HEIGHT_DU};
    };
    auto field_text = [&] {
        const auto [x, y] = at(INDENT_DU + 120, 45);
        desk->click(*dialog, x, y);
        desk->key("ctrl+a ctrl+c");
        return desk->clipboard();
    };
    desk->key("space");  // the focus is on "Schedule", the first control that takes it
    const int before = minutes_of(field_text());
    ASSERT_GE(before, 0);
    const auto [upX, upY] = at(INDENT_DU + 149, 39);        // the upper arrow
    const auto [startX, startY] = at(INDENT_DU + 119, 45);  // before the hours
    desk->click(*dialog, startX, startY);
    desk->click(*dialog, upX, upY);
    const auto [endX, endY] = at(INDENT_DU + 138, 45);  // after the minutes
    desk->click(*dialog, endX, endY);
    desk->click(*dialog, upX, upY);
    EXPECT_TRUE(wait_until([&] { return minutes_of(field_text()) == (before + 61) % (24 * 60); }, GUI_BOUND))
        << field_text() << " from " << before;
}

// The window manager shows the whole caption: the dialog holds the caption's text in the title
// font (openbox's "sans", 8 points, bold) and room for the icon and the three buttons beside it.
TEST_F(ScheduleDialogTest, the_caption_is_shown_whole) {
    ASSERT_EQ(run_quorbel_in(folder, "add http://127.0.0.1:9/later.txt").status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->key("alt+t");
    desk->key("e");  // "R&eceive Later"
    const auto dialog = desk->wait_window("Enter time to schedule download", GUI_BOUND);
    ASSERT_TRUE(dialog);
    FILE* measure = ::popen(
        "convert -font DejaVu-Sans-Bold -pointsize 8 -density 96 label:'Enter time to schedule download' "
        "-format %w info: 2>/dev/null",
        "r");
    ASSERT_NE(measure, nullptr);
    int textWidth = 0;
    const bool measured = std::fscanf(measure, "%d", &textWidth) == 1;
    ::pclose(measure);
    ASSERT_TRUE(measured && textWidth > 100) << textWidth;
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            return std::sscanf(desk->property(*dialog, "_NET_FRAME_EXTENTS").c_str(),
                               "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top,
                               &bottom) == 4;
        },
        GUI_BOUND));
    EXPECT_GE(desk->geometry(*dialog)->w, textWidth + 6 * top) << "title bar " << top << " high";
}

// Once scheduled, the main window says so at the right end of its status line.
TEST_F(ScheduleDialogTest, the_scheduled_time_shows_at_the_right_end_of_the_status_line) {
    ASSERT_EQ(run_quorbel_in(folder, "add http://127.0.0.1:9/later.txt").status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox window = *desk->geometry(main);
    auto status_texts = [&] {
        return desk->dark_runs(window.x + window.w - 160, window.y + window.h - STATUS_LINE_HEIGHT + 2, 150,
                               STATUS_LINE_HEIGHT - 4);
    };
    ASSERT_EQ(status_texts(), 0);
    desk->key("alt+t");
    desk->key("e");  // "R&eceive Later"
    ASSERT_TRUE(desk->wait_window("Enter time to schedule download", GUI_BOUND));
    desk->key("space");  // "Schedule", which has the focus
    desk->key("Return");
    ASSERT_TRUE(desk->wait_window_gone("Enter time to schedule download", GUI_BOUND));
    EXPECT_TRUE(wait_until([&] { return status_texts() == 1; }, GUI_BOUND));
    desk->screenshot(folder.path("scheduled.png"));
}

}  // namespace
