// The schedule dialog's arrows step the part of the time where the user put the caret.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/program_run.h"

namespace {

constexpr int DIALOG_WIDTH_DU = 194;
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
        const auto [x, y] = at(120, 45);
        desk->click(*dialog, x, y);
        desk->key("ctrl+a ctrl+c");
        return desk->clipboard();
    };
    desk->key("space");  // the focus is on "Schedule", the first control that takes it
    const int before = minutes_of(field_text());
    ASSERT_GE(before, 0);
    const auto [upX, upY] = at(149, 39);        // the upper arrow
    const auto [startX, startY] = at(119, 45);  // before the hours
    desk->click(*dialog, startX, startY);
    desk->click(*dialog, upX, upY);
    const auto [endX, endY] = at(138, 45);  // after the minutes
    desk->click(*dialog, endX, endY);
    desk->click(*dialog, upX, upY);
    EXPECT_TRUE(wait_until([&] { return minutes_of(field_text()) == (before + 61) % (24 * 60); }, GUI_BOUND))
        << field_text() << " from " << before;
}

}  // namespace
