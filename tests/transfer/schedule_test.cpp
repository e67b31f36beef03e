// Runs scheduled for a time of day: the "datetime" dialog, the two schedule timers, withdrawing a
// schedule. The local time comes from a test clock; the timers are driven by sending WM_TIMER.
#include "ui/schedule_commands.h"

#include <gtest/gtest.h>

#include "platform/core/controls/controls.h"
#include "platform/core/text_access.h"
#include "platform/gdi/gdi_window.h"
#include "resources/dialogs/datetime_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

using headless::DialogAction;
using headless::press;
using headless::set_item_text;

// What the dialog showed when the user looked at it; `open` tells that it was still there.
struct Seen {
    bool open = false;
    std::string caption;
    std::string time;
    bool checked = false;
    bool timeEnabled = false;
    // The running total at the moment of the look, not the beeps of this dialog alone; a test that
    // opens several dialogs has to take the count beforehand.
    int beeps = 0;
};

// The returned action keeps a reference to `seen` and runs only when the scripted dialog is open,
// so `seen` must live until the command that opens it has returned.
DialogAction look(Seen& seen) {
    return [&seen](HWND dialog) {
        seen.open = true;
        seen.caption = window_text(dialog);
        seen.time = dialog_item_text(dialog, IDC_LATER_TIME);
        seen.checked = IsDlgButtonChecked(dialog, IDC_LATER_SCHEDULE) == BST_CHECKED;
        seen.timeEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_LATER_TIME)) != FALSE;
        seen.beeps = headless::beep_count();
    };
}

// The user puts the caret at `index` of the time field.
DialogAction place_caret(unsigned index) {
    return [index](HWND dialog) {
        // Start and end are the same index, packed into one LPARAM, which makes an empty
        // selection: a bare caret.
        SendDlgItemMessage(dialog, IDC_LATER_TIME, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(index, index)));
    };
}

// SB_LINEUP raises the time and SB_LINEDOWN lowers it.
DialogAction click_arrow(WORD code) {
    return [code](HWND dialog) { scrollbar_user_click(GetDlgItem(dialog, IDC_LATER_ARROWS), code); };
}

// Time stands still unless a test moves it. A test sets the clock with at(), sends the timer
// message with tick() and compares the commands posted in answer, so most schedules are followed
// through without a real wait or a real run.
class ScheduleTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The function reads the fields at each call, so at() takes effect at once. Month and year
        // are fixed; only the day can move.
        set_test_clock({}, [this] { return LocalTime{1997, 3, day, hour, minute, 0}; });
    }

    void at(int h, int m, int d = 7) {
        hour = h;
        minute = m;
        day = d;
    }

    // The list gets one entry because an empty one is refused before the dialog opens.
    void start_with_receive_list() {
        write_receive_list({"http://h/a"});
        ASSERT_NE(start(), nullptr);
    }

    void command(UINT id) { SendMessage(mainWindow, WM_COMMAND, id, 0); }

    // The user ticks "Schedule", types the time and presses OK.
    void schedule_at(UINT laterCommand, const std::string& time) {
        // The script must be in place before the command, which opens the dialog and plays it. The
        // first press toggles the check box, so this helper is for a direction not yet scheduled;
        // on a scheduled one it would remove the tick and withdraw the schedule.
        headless::script_dialog(
            "datetime", {press(IDC_LATER_SCHEDULE), set_item_text(IDC_LATER_TIME, time), press(IDOK)});
        command(laterCommand);
    }

    // The commands the main window has been posted and not yet taken, in order.
    std::vector<WPARAM> posted_commands() {
        std::vector<WPARAM> commands;
        MSG msg;
        // PM_REMOVE takes the commands off the queue without carrying them out, so a posted
        // receive starts no run and is not seen again by the next call.
        while (PeekMessage(&msg, mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            commands.push_back(msg.wParam);
        }
        return commands;
    }

    std::vector<WPARAM> tick(UINT timer) {
        SendMessage(mainWindow, WM_TIMER, timer, 0);
        return posted_commands();
    }

    // Stops the timer; true when it was running.
    bool timer_was_running(UINT timer) { return KillTimer(mainWindow, timer) != FALSE; }

    bool dialog_opened(const std::string& name) {
        for (const std::string& opened : headless::opened_dialogs()) {
            if (opened == name) {
                return true;
            }
        }
        return false;
    }

    // The default clock, 14:00 on the 7th, lies half an hour before the 14:30 that many tests
    // schedule.
    int day = 7;
    int hour = 14;
    int minute = 0;
};

const std::vector<WPARAM> NOTHING;
const std::vector<WPARAM> RECEIVE_NOW{CMD_RECEIVE};

TEST_F(ScheduleTest, the_timer_posts_receive_once_at_its_minute_and_stops) {
    start_with_receive_list();
    schedule_at(CMD_RECEIVE_LATER, "14:30");
    EXPECT_EQ(schedule.receiveScheduled, 1);
    EXPECT_EQ(schedule.receiveHour, 14);
    EXPECT_EQ(schedule.receiveMinute, 30);
    EXPECT_EQ(schedule.sendScheduled, 0);

    at(14, 29);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), NOTHING);
    EXPECT_EQ(schedule.receiveScheduled, 1);

    at(14, 30);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), RECEIVE_NOW);
    EXPECT_EQ(schedule.receiveScheduled, 0);
    // KillTimer finds nothing to stop, so the timer was ended by the tick that posted the command.
    EXPECT_FALSE(timer_was_running(TIMER_RECEIVE_LATER));
}

// The status line's right end shows what is scheduled, from the dialog's OK until the run starts
// or the schedule is withdrawn.
TEST_F(ScheduleTest, the_status_line_shows_the_scheduled_times_at_its_right_end) {
    write_file(folder.path("urls.txt"),
               MakeQueueRecord("03/07/97 14:05", "C:\\DL\\", "Awaiting_command", "ftp://h/in/a.txt\r\n"));
    start_with_receive_list();
    // Forces a look at fresh painting: old records are dropped, the loop repaints, and a fill
    // wipes the text gathered so far, so the last text after the last fill counts. An empty result
    // means painted blank, unlike the text for no repaint at all.
    auto shown = [this] {
        gdi_clear_recorded_ops(statusLine);
        pump();
        std::string text = "(not repainted)";
        for (const DrawRecord& record : gdi_recorded_ops(statusLine)) {
            if (record.kind == DrawKind::FillRect) {
                text.clear();
            } else if (record.kind == DrawKind::Text) {
                RECT line;
                GetClientRect(statusLine, &line);
                EXPECT_EQ(record.rect.right, line.right - 8) << record.text;
                text = record.text;
            }
        }
        return text;
    };
    schedule_at(CMD_RECEIVE_LATER, "14:30");
    EXPECT_EQ(shown(), "Receive at 14:30");
    schedule_at(CMD_SEND_LATER, "7:05");
    EXPECT_EQ(shown(), "Receive at 14:30   Send at 07:05");
    at(14, 30);
    // The result is not compared, but tick() also removes the posted receive command, so no run
    // opens in the middle of this test.
    tick(TIMER_RECEIVE_LATER);
    EXPECT_EQ(shown(), "Send at 07:05");
    // Sending is scheduled, so the box opens ticked and the press clears it; OK then withdraws the
    // schedule.
    headless::script_dialog("datetime", {press(IDC_LATER_SCHEDULE), press(IDOK)});
    command(CMD_SEND_LATER);
    EXPECT_EQ(shown(), "");
}

TEST_F(ScheduleTest, a_time_in_the_current_minute_starts_the_run_at_the_next_tick) {
    at(9, 5);
    start_with_receive_list();
    schedule_at(CMD_RECEIVE_LATER, "09:05");
    // Here the real timer fires from the message loop. The test clock stays at 09:05, so the
    // scheduled minute cannot slip by during the wait.
    ASSERT_TRUE(pump_until([] { return ProgressWindow() != nullptr; }, 2000));
    EXPECT_EQ(schedule.receiveScheduled, 0);
    EXPECT_FALSE(timer_was_running(TIMER_RECEIVE_LATER));
    EXPECT_TRUE(run_until_closed());
}

TEST_F(ScheduleTest, an_unscheduled_dialog_shows_the_time_now_greyed_out_until_ticked) {
    at(7, 5);
    start_with_receive_list();
    Seen before;
    Seen ticked;
    // Help leaves the dialog open, so the script still needs Cancel to close it.
    headless::script_dialog("datetime", {look(before), press(IDC_LATER_SCHEDULE), look(ticked),
                                         press(IDC_LATER_HELP), press(IDCANCEL)});
    command(CMD_RECEIVE_LATER);
    EXPECT_EQ(before.caption, "Enter time to schedule download");
    EXPECT_EQ(before.time, "07:05");
    EXPECT_FALSE(before.checked);
    EXPECT_FALSE(before.timeEnabled);
    EXPECT_TRUE(ticked.checked);
    EXPECT_TRUE(ticked.timeEnabled);
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    EXPECT_NE(headless::launched_programs()[0].back().find("#context-40"), std::string::npos);
    EXPECT_EQ(schedule.receiveScheduled, 0) << "Cancel schedules nothing";
    EXPECT_FALSE(timer_was_running(TIMER_RECEIVE_LATER));
}

TEST_F(ScheduleTest, unchecking_withdraws_the_schedule_and_the_exit_question) {
    start_with_receive_list();
    schedule_at(CMD_RECEIVE_LATER, "14:30");
    Seen seen;
    headless::script_dialog("datetime", {look(seen), press(IDC_LATER_SCHEDULE), press(IDOK)});
    command(CMD_RECEIVE_LATER);
    // The dialog opens with the scheduled 14:30 and not with the clock's 14:00.
    EXPECT_EQ(seen.time, "14:30");
    EXPECT_TRUE(seen.checked);
    EXPECT_TRUE(seen.timeEnabled);
    EXPECT_EQ(schedule.receiveScheduled, 0);
    EXPECT_FALSE(timer_was_running(TIMER_RECEIVE_LATER));

    // With a schedule withdrawn there is nothing to ask about, so the window closes without a
    // message box.
    SendMessage(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(message_texts(), std::vector<std::string>{});
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(ScheduleTest, cancel_keeps_the_schedule_and_a_new_time_replaces_it) {
    start_with_receive_list();
    schedule_at(CMD_RECEIVE_LATER, "14:30");
    // The box is already ticked from the first schedule, so these scripts do not press it; a press
    // would clear it.
    headless::script_dialog("datetime", {set_item_text(IDC_LATER_TIME, "15:00"), press(IDCANCEL)});
    command(CMD_RECEIVE_LATER);
    EXPECT_EQ(schedule.receiveScheduled, 1);
    EXPECT_EQ(schedule.receiveMinute, 30);

    headless::script_dialog("datetime", {set_item_text(IDC_LATER_TIME, "16:45"), press(IDOK)});
    command(CMD_RECEIVE_LATER);
    // The old time has to pass without a command, which shows that 16:45 replaced 14:30 and was
    // not added to it.
    at(14, 30);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), NOTHING);
    at(16, 45);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), RECEIVE_NOW);
}

TEST_F(ScheduleTest, a_time_that_is_not_hh_mm_beeps_and_keeps_the_dialog_open) {
    start_with_receive_list();
    // 24:00 and 12:60 lie just past the ranges 0 to 23 and 0 to 59; the others lack a part, have
    // too many digits or carry characters that do not belong to a time.
    for (const char* text : {"1430", "24:00", "12:60", "ab:cd", "12:", ":30", "12:3x", "11:00 PM", "-1:30",
                             "123:00", "12:300", ""}) {
        Seen seen;
        // If OK accepted the text, the dialog would be gone before the look and `open` would stay
        // false.
        headless::script_dialog("datetime", {press(IDC_LATER_SCHEDULE), set_item_text(IDC_LATER_TIME, text),
                                             press(IDOK), look(seen), press(IDCANCEL)});
        const int beeps = headless::beep_count();
        command(CMD_RECEIVE_LATER);
        EXPECT_TRUE(seen.open) << text;
        EXPECT_EQ(seen.beeps, beeps + 1) << text;
        EXPECT_EQ(schedule.receiveScheduled, 0) << text;
    }
    EXPECT_FALSE(timer_was_running(TIMER_RECEIVE_LATER));
}

TEST_F(ScheduleTest, one_or_two_digits_with_blanks_around_are_a_time) {
    start_with_receive_list();
    struct Case {
        const char* text;
        int hour;
        int minute;
    };
    for (const Case& accepted : {Case{"7:05", 7, 5}, Case{" 23:59 ", 23, 59}, Case{"0:0", 0, 0}}) {
        // Clears the schedule of the round before; otherwise the dialog would open ticked and the
        // press in schedule_at would clear the box.
        schedule = Schedule{};
        schedule_at(CMD_RECEIVE_LATER, accepted.text);
        EXPECT_EQ(schedule.receiveScheduled, 1) << accepted.text;
        EXPECT_EQ(schedule.receiveHour, accepted.hour) << accepted.text;
        EXPECT_EQ(schedule.receiveMinute, accepted.minute) << accepted.text;
    }
}

TEST_F(ScheduleTest, send_later_switches_to_send_mode_and_its_timer_posts_send) {
    write_file(folder.path("urls.txt"),
               MakeQueueRecord("03/07/97 14:05", "C:\\UP\\", "Awaiting_command", "ftp://h/in/a.txt\r\n"));
    start_with_receive_list();
    Seen seen;
    headless::script_dialog("datetime", {look(seen), press(IDC_LATER_SCHEDULE),
                                         set_item_text(IDC_LATER_TIME, "22:15"), press(IDOK)});
    command(CMD_SEND_LATER);
    // The command switches the mode and loads the one send entry before the dialog opens, as the
    // list checked for emptiness is the one to be sent.
    EXPECT_EQ(CurrentMode(), MODE_SEND);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(seen.caption, "Enter time to schedule upload");
    EXPECT_EQ(schedule.sendScheduled, 1);
    EXPECT_EQ(schedule.sendHour, 22);
    EXPECT_EQ(schedule.sendMinute, 15);
    EXPECT_EQ(schedule.receiveScheduled, 0);

    at(22, 15);
    EXPECT_EQ(tick(TIMER_SEND_LATER), std::vector<WPARAM>{CMD_SEND});
    EXPECT_EQ(schedule.sendScheduled, 0);
    EXPECT_FALSE(timer_was_running(TIMER_SEND_LATER));
}

TEST_F(ScheduleTest, an_open_run_delays_the_start_until_it_ends_within_the_minute) {
    start_with_receive_list();
    schedule_at(CMD_RECEIVE_LATER, "14:30");
    open_run_in_window();
    at(14, 30);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), NOTHING);
    EXPECT_EQ(schedule.receiveScheduled, 1);
    // The clock still shows 14:30, so the next tick finds the minute matching and the run closed,
    // and posts the command.
    CloseRun();
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), RECEIVE_NOW);
}

TEST_F(ScheduleTest, a_run_open_past_the_minute_moves_the_start_to_the_next_day) {
    start_with_receive_list();
    schedule_at(CMD_RECEIVE_LATER, "14:30");
    open_run_in_window();
    at(14, 30);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), NOTHING);
    at(14, 31);
    CloseRun();
    // The tick asks for the very minute, not for a time at or past it: at 14:31 the schedule stays
    // set and waits until 14:30 comes round on the 8th.
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), NOTHING);
    EXPECT_EQ(schedule.receiveScheduled, 1);
    at(14, 30, 8);
    EXPECT_EQ(tick(TIMER_RECEIVE_LATER), RECEIVE_NOW);
}

TEST_F(ScheduleTest, later_commands_beep_while_a_run_is_open) {
    start_with_receive_list();
    open_run_in_window();
    // No dialog is scripted, since both commands are refused with one beep each before they would
    // open it.
    command(CMD_RECEIVE_LATER);
    command(CMD_SEND_LATER);
    EXPECT_EQ(headless::beep_count(), 2);
    EXPECT_FALSE(dialog_opened("datetime"));
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE) << "a refused Send Later leaves the mode";
    CloseRun();
}

TEST_F(ScheduleTest, an_empty_list_cannot_be_scheduled) {
    ASSERT_NE(start(), nullptr);
    command(CMD_RECEIVE_LATER);
    command(CMD_SEND_LATER);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Message: No item in the listbox to schedule",
                                                         "Message: No item in the listbox to schedule"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_ICONINFORMATION | MB_TASKMODAL);
    // The refusal comes after the switch of mode, so an empty send list leaves the window in send
    // mode, whereas an open run is noticed before the switch.
    EXPECT_EQ(CurrentMode(), MODE_SEND);
    EXPECT_FALSE(dialog_opened("datetime"));
}

TEST_F(ScheduleTest, arrows_step_the_part_the_caret_stands_in) {
    start_with_receive_list();
    struct Case {
        const char* time;
        unsigned caret;
        WORD arrow;
        int clicks;
        const char* expected;
    };
    // The position of the caret against the colon picks the part, not a fixed column: in 7:30
    // index 2 already stands in the minutes. Both parts wrap at midnight, as 23:59 plus one minute
    // gives 00:00.
    const Case cases[] = {
        {"07:59", 3, SB_LINEUP, 1, "08:00"},    // after the colon: minutes, carried into the hour
        {"00:10", 1, SB_LINEDOWN, 1, "23:10"},  // before the colon: hours, round below 0
        {"23:59", 5, SB_LINEUP, 1, "00:00"},
        {"00:00", 4, SB_LINEDOWN, 1, "23:59"},
        {"23:10", 0, SB_LINEUP, 1, "00:10"},
        {"7:30", 2, SB_LINEUP, 1, "07:31"},   // a one-digit hour: the caret is still after the colon
        {"07:58", 4, SB_LINEUP, 2, "08:00"},  // the second click steps the minutes again
        {"10:00", 1, SB_LINEDOWN, 3, "07:00"},
    };
    for (const Case& c : cases) {
        Seen seen;
        std::vector<DialogAction> actions{press(IDC_LATER_SCHEDULE), set_item_text(IDC_LATER_TIME, c.time),
                                          place_caret(c.caret)};
        for (int i = 0; i < c.clicks; ++i) {
            // Repeated clicks rely on the caret staying in its part when the new time is written:
            // 07:58 goes to 07:59 and then 08:00, where a caret lost to the hours would give
            // 08:59.
            actions.push_back(click_arrow(c.arrow));
        }
        actions.push_back(look(seen));
        actions.push_back(press(IDCANCEL));
        headless::script_dialog("datetime", actions);
        command(CMD_RECEIVE_LATER);
        EXPECT_EQ(seen.time, c.expected) << c.time;
    }
    // Wrapping past midnight is an ordinary step and does not beep.
    EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(ScheduleTest, arrows_do_nothing_unticked_and_beep_at_a_bad_time) {
    at(14, 0);
    start_with_receive_list();
    Seen unticked;
    Seen bad;
    // The first arrow is clicked while the box is still clear, so 14:00 must stay and no beep
    // sound; the second meets a ticked box with an unreadable time.
    headless::script_dialog("datetime", {click_arrow(SB_LINEUP), look(unticked), press(IDC_LATER_SCHEDULE),
                                         set_item_text(IDC_LATER_TIME, "1430"), click_arrow(SB_LINEDOWN),
                                         look(bad), press(IDCANCEL)});
    command(CMD_RECEIVE_LATER);
    EXPECT_EQ(unticked.time, "14:00");
    EXPECT_EQ(unticked.beeps, 0);
    // The bad text is left as typed for the user to correct, and the total of one beep belongs to
    // this click alone.
    EXPECT_EQ(bad.time, "1430");
    EXPECT_EQ(bad.beeps, 1);
}

}  // namespace
