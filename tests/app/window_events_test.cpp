// Window events of the main window outside the drop-window mode: size, cursor and double clicks.
#include <gtest/gtest.h>

#include "app/child_windows.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"

namespace {

class WindowEventsTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        write_receive_list({"http://h/a"});
        ASSERT_NE(start(), nullptr);
        pump();
    }
};

TEST_F(WindowEventsTest, a_minimized_window_does_not_lay_its_children_out) {
    // A line added behind the layout's back: only a layout measures it into the extent.
    const LRESULT extent = SendMessage(queueList, LB_GETHORIZONTALEXTENT, 0, 0);
    const std::string wide = "03/07/97 14:05\tAwaiting_command\thttp://h/" + std::string(200, 'w');
    SendMessage(queueList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    const RECT kept = mainWindowState.clientRect;
    mainWindowState.clientRect = RECT{1, 2, 3, 4};

    ShowWindow(mainWindow, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(mainWindow));
    EXPECT_EQ(SendMessage(queueList, LB_GETHORIZONTALEXTENT, 0, 0), extent);
    EXPECT_EQ(mainWindowState.clientRect.right, 3);

    ShowWindow(mainWindow, SW_RESTORE);
    EXPECT_GT(SendMessage(queueList, LB_GETHORIZONTALEXTENT, 0, 0), extent);
    EXPECT_EQ(mainWindowState.clientRect.right, kept.right);
    EXPECT_EQ(mainWindowState.clientRect.bottom, kept.bottom);
}

TEST_F(WindowEventsTest, a_double_click_on_the_normal_window_does_nothing) {
    HMENU menu = GetMenu(mainWindow);
    const LONG_PTR style = GetWindowLong(mainWindow, GWL_STYLE);
    RECT before;
    GetWindowRect(mainWindow, &before);
    SendMessage(mainWindow, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    pump();
    EXPECT_EQ(settings.WindowMode, 0);
    EXPECT_EQ(GetWindowLong(mainWindow, GWL_STYLE), style);
    EXPECT_EQ(GetClassWord(mainWindow, GCW_STYLE), 0x3003u);
    EXPECT_EQ(GetMenu(mainWindow), menu);
    EXPECT_FALSE(IsZoomed(mainWindow));
    RECT after;
    GetWindowRect(mainWindow, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(IsWindowVisible(queueList));
}

TEST_F(WindowEventsTest, the_cursor_is_left_alone_only_while_a_run_starts) {
    struct Case {
        int16_t busy;
        int16_t runWorking;
        LRESULT answer;
    };
    for (const Case& c : {Case{1, 0, TRUE}, Case{1, 1, FALSE}, Case{0, 0, FALSE}}) {
        SCOPED_TRACE(c.busy * 10 + c.runWorking);
        run.busy = c.busy;
        run.working = c.runWorking;
        EXPECT_EQ(SendMessage(mainWindow, WM_SETCURSOR, index_from_handle(mainWindow), 0), c.answer);
    }
    run.busy = 0;
}

TEST_F(WindowEventsTest, the_drop_windows_switch_mode_means_nothing_in_the_normal_window) {
    SendMessage(mainWindow, WM_SYSCOMMAND, SC_SWITCH_MODE, 0);
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 1);
    EXPECT_TRUE(headless::message_boxes().empty());
}

}  // namespace
