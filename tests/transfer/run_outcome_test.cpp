// What a run leaves to read: its summary in the window's end state and the status line, each
// entry's last reason for the focused entry, and a desktop notification after a long run.
#include <gtest/gtest.h>

#include "platform/core/controls/controls.h"
#include "platform/core/text_access.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

// The length given must match the body: three bytes for abc, none for the 404 below.
const std::string OK_ANSWER = "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabc";
const std::string GONE_ANSWER = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";

// Each test goes through the same steps: write a list, receive to the end state, read the window,
// press OK, then wait for the window to go. The end state is left only by OK or by another receive
// command.
class RunOutcomeTest : public AppFixture {
  protected:
    // Runs the list up to its end state, which stays until OK.
    void receive_to_the_end() {
        SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
        ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }));
    }

    static std::string shown(int id) { return dialog_item_text(ProgressWindow(), id); }

    static void press_ok() {
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);  // a second, impatient press
    }
};

TEST_F(RunOutcomeTest, a_run_with_a_failure_waits_with_its_summary_which_the_status_line_keeps) {
    // The answers are handed out in the order of the connections, so their order has to match the
    // order of the entries in the list.
    CannedHttpServer server(std::vector<std::string>{OK_ANSWER, GONE_ANSWER});
    write_receive_list({server.url("/ok.txt"), server.url("/gone.txt")});
    ASSERT_NE(start(), nullptr);
    receive_to_the_end();
    EXPECT_EQ(shown(IDC_PROGRESS_SUMMARY), "1 received, 1 failed");
    EXPECT_EQ(shown(IDC_PROGRESS_STATUS), "HTTP 404 Not Found") << "the last failure stays readable";
    EXPECT_EQ(shown(IDC_PROGRESS_BUTTON), "OK");
    press_ok();
    ASSERT_TRUE(pump_until([] { return ProgressWindow() == nullptr; }));
    // The status line is read only after the pending messages have been handled, as the summary
    // reaches it once the window is gone.
    pump();
    EXPECT_EQ(shown_list_status(), "1 received, 1 failed");
    EXPECT_TRUE(headless::notifications().empty()) << "a short run tells no one but the window";
}

TEST_F(RunOutcomeTest, the_next_run_starts_from_the_end_state_and_counts_only_its_own_entries) {
    // Three answers serve two runs: the received entry leaves the list after the first, so the
    // second asks only for the failed one and counts 1 failed, not 2.
    CannedHttpServer server(std::vector<std::string>{OK_ANSWER, GONE_ANSWER, GONE_ANSWER});
    write_receive_list({server.url("/ok.txt"), server.url("/gone.txt")});
    ASSERT_NE(start(), nullptr);
    receive_to_the_end();
    // No OK is pressed in between; the command itself takes the window out of its end state.
    receive_to_the_end();
    EXPECT_EQ(shown(IDC_PROGRESS_SUMMARY), "1 failed");
    press_ok();
    ASSERT_TRUE(pump_until([] { return ProgressWindow() == nullptr; }));
}

TEST_F(RunOutcomeTest, the_focused_entry_shows_its_last_reason_after_the_list_has_changed) {
    CannedHttpServer server(std::vector<std::string>{OK_ANSWER, GONE_ANSWER});
    write_receive_list({"http://127.0.0.1:9/never.txt", server.url("/ok.txt"), server.url("/gone.txt")});
    ASSERT_NE(start(), nullptr);
    // The two clicks select entries 1 and 2, so the entry at index 0 is not tried and has no
    // reason to show. After the run the received one has left, and the list holds the untried
    // entry followed by the failed one.
    listbox_user_click(queueList, 1, false);
    listbox_user_click(queueList, 2, false);
    receive_to_the_end();
    press_ok();
    ASSERT_TRUE(pump_until([] { return ProgressWindow() == nullptr; }));
    pump();
    ASSERT_EQ(shown_list_status(), "1 received, 1 failed");

    // The entry before it goes: the failed entry moves up and keeps its reason.
    SendMessage(queueList, LB_SETSEL, FALSE, -1);
    // Index 0 is the untried entry now; deleting it moves the failed one from index 1 to 0, so a
    // reason kept by index would be lost or misplaced.
    listbox_user_click(queueList, 0, false);
    SendMessage(mainWindow, WM_COMMAND, CMD_DELETE, 0);
    pump();
    ASSERT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 1);
    listbox_user_click(queueList, 0, false);
    pump();
    EXPECT_EQ(shown_list_status(), "1 of 1 selected: Receive takes these. Last: HTTP 404 Not Found");
    // This click takes the selection away but leaves the focus, so the line drops its count and
    // keeps the reason.
    listbox_user_click(queueList, 0, false);
    pump();
    EXPECT_EQ(shown_list_status(), "Last: HTTP 404 Not Found");
}

}  // namespace

namespace {

TEST_F(RunOutcomeTest, a_run_that_lasted_some_seconds_ends_with_a_desktop_notification) {
    // The run sees only this counter as its clock: it starts at 1000 and finds 7000 when the loop
    // first moves it on, so it has lasted six seconds without the test having to wait.
    DWORD ticks = 1000;
    set_test_clock([&] { return ticks; }, {});
    CannedHttpServer server(OK_ANSWER);
    write_receive_list({server.url("/ok.txt")});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ticks += 6000;  // nothing moves until the loop runs
    ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }));
    pump();
    EXPECT_EQ(headless::notifications(), std::vector<std::string>{"Quorbel: Receive ended: 1 received"});
}

}  // namespace
