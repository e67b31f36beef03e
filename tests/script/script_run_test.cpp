// Playing a login script against a proxy on loopback: the dialogue, its time-out, Cancel, and the
// failures that end a run.
#include <gtest/gtest.h>

#include "entry/transfer_phase.h"
#include "resources/dialogs/username_ids.h"
#include "tests/script/script_run_fixture.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/connection_events.h"

namespace {

TEST_F(ScriptRunTest, plays_the_dialogue_with_site_port_and_password_filled_in) {
    headless::script_dialog("USERNAME",
                            {headless::set_item_text(IDC_PASSWORD, "pw"), headless::press(IDC_PASSWORD_OK)});
    proxy.play({{"", {"Proxy ready\r\nLo", "gin: "}},  // the prompt comes in two reads
                {"h.ex 80\r", {"PASSWORD:"}},
                {"pw\r", {"Ok\r\n220 ftp.h.ex\r\n"}}});
    const int result =
        run("! our proxy\r\nTIMEOUT 5\r\nWAITSTRING \"login:\"\r\nSEND \"$SITE $PORT^M\"\r\n"
            "WAITSTRING \"password:\"\r\nSEND \"$PASS^m\"\r\nWAITSTRING \"OK\"\r\nEXIT\r\nBOGUS\r\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(proxy.received(), "h.ex 80\rpw\r");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(TestTransfer().script.running, 0);
    EXPECT_EQ(left_for_the_next_reader(), "\r\n220 ftp.h.ex\r\n") << "what follows the match is not taken";
}

TEST_F(ScriptRunTest, two_prompts_in_one_read_are_both_found) {
    // All the bytes arrive together and no more follow, so the second wait has to go on in the
    // buffer just behind the first match; if the rest were dropped, it would time out.
    proxy.play({{"", {"user? pass?"}}});
    EXPECT_EQ(run("TIMEOUT 2\r\nWAITSTRING \"user?\"\r\nWAITSTRING \"pass?\"\r\nEXIT\r\n"), 1);
}

TEST_F(ScriptRunTest, characters_go_out_one_by_one_a_pause_apart) {
    const uint64_t start = monotonic_milliseconds();
    EXPECT_EQ(run("SEND \"abc\"\r\nEXIT\r\n"), 1);
    const uint64_t took = monotonic_milliseconds() - start;
    // The last character may still be unread when the run returns, so the proxy needs further
    // turns before the comparison.
    ASSERT_TRUE(pump_until([this] { return proxy.received() == "abc"; }));
    // Three characters in at least 300 ms make 100 ms a character on average. There is no upper
    // bound, as timers may fire late.
    EXPECT_GE(took, 300u);
}

TEST_F(ScriptRunTest, a_waitstring_gives_up_after_its_timeout) {
    proxy.play({{"", {"Something else\r\n"}}});
    const uint64_t start = monotonic_milliseconds();
    EXPECT_EQ(run("TIMEOUT 1\r\nWAITSTRING \"never\"\r\nSEND \"x\"\r\nEXIT\r\n"), 0);
    const uint64_t took = monotonic_milliseconds() - start;
    EXPECT_GE(took, 1000u);
    // The bound leaves room for a slow machine but stays below the fixture's 8 seconds, so a run
    // ended by its emergency Cancel would not pass.
    EXPECT_LT(took, 4000u);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Error: No matching string found"});
    EXPECT_EQ(headless::message_boxes()[0].flags, UINT{MB_TASKMODAL | MB_ICONEXCLAMATION});
    EXPECT_EQ(headless::beep_count(), 1);
    EXPECT_EQ(proxy.received(), "") << "nothing after the failed wait";
}

TEST_F(ScriptRunTest, an_awaited_control_character_is_never_found) {
    proxy.play({{"", {"a\rb"}}});
    EXPECT_EQ(run("TIMEOUT 1\r\nWAITSTRING \"a^Mb\"\r\nEXIT\r\n"), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Error: No matching string found"});
}

TEST_F(ScriptRunTest, cancel_during_a_waitstring_ends_the_run_without_a_message) {
    proxy.play({{"", {"Welcome"}}});
    everyTurn = [this] {
        if (proxy.received().empty() && TestTransfer().controlReceive.fillCount > 0) {
            press_cancel();
        }
    };
    const uint64_t start = monotonic_milliseconds();
    EXPECT_EQ(run("TIMEOUT 5\r\nWAITSTRING \"login\"\r\nEXIT\r\n"), 0);
    EXPECT_LT(monotonic_milliseconds() - start, 4000u);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(cancels_posted(), 1u);
}

TEST_F(ScriptRunTest, cancel_during_a_send_stops_before_the_next_character) {
    everyTurn = [this] {
        if (proxy.received() == "a" && !TestTransfer().cancelRequested) {
            press_cancel();
        }
    };
    EXPECT_EQ(run("SEND \"abcdef\"\r\nEXIT\r\n"), 0);
    proxy.take_turn();
    EXPECT_EQ(proxy.received(), "a");
    EXPECT_EQ(TestTransfer().script.running, 0);
    EXPECT_EQ(cancels_posted(), 1u);
}

TEST_F(ScriptRunTest, a_cancel_pressed_before_the_script_sends_nothing) {
    press_cancel();
    EXPECT_EQ(run("SEND \"abc\"\r\nEXIT\r\n"), 0);
    // The cancel request outlasts the first run, so this wait fails as well, yet the two failed
    // runs add no second cancel result.
    EXPECT_EQ(run("WAITSTRING \"x\"\r\nEXIT\r\n"), 0);
    proxy.take_turn();
    EXPECT_EQ(proxy.received(), "");
    EXPECT_EQ(cancels_posted(), 1u);
}

TEST_F(ScriptRunTest, a_proxy_that_hangs_up_fails_the_wait_at_once) {
    proxy.play({{"", {"denied\r\n"}}});
    // The socket is closed on a turn that finds no step and no piece left, so "denied" is sent
    // before the hang-up.
    proxy.close_when_played();
    const uint64_t start = monotonic_milliseconds();
    EXPECT_EQ(run("TIMEOUT 5\r\nWAITSTRING \"login\"\r\nEXIT\r\n"), 0);
    EXPECT_LT(monotonic_milliseconds() - start, 4000u);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ScriptRunTest, a_connection_already_closed_sends_nothing_and_fails) {
    SetPhase(TestTransfer(), Phase::ended);
    EXPECT_EQ(run("SEND \"abc\"\r\nEXIT\r\n"), 0);
    EXPECT_EQ(proxy.received(), "");
}

TEST_F(ScriptRunTest, an_unknown_keyword_fails_with_its_line_number) {
    EXPECT_EQ(run("! login\r\n\r\nTYPE \"x\"\r\nEXIT\r\n"), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"error: illegal line number 3 in script file"});
    EXPECT_EQ(headless::message_boxes()[0].owner, mainWindow);
}

TEST_F(ScriptRunTest, a_faulty_quote_fails_with_its_message) {
    EXPECT_EQ(run("SEND \"abc\r\nEXIT\r\n"), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"error: Missing 1"});
    EXPECT_EQ(proxy.received(), "");
}

TEST_F(ScriptRunTest, a_script_without_exit_says_so_and_lets_the_transfer_go_on) {
    // -1 differs from the 0 of a failed run: the box is shown, but the caller may carry on.
    EXPECT_EQ(run("! nothing to say\r\n"), -1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Error: No exit found"});
}

TEST_F(ScriptRunTest, a_missing_script_file_lets_the_transfer_go_on) {
    EXPECT_EQ(RunLoginScript(TestTransfer(), mainWindow), -1);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Error: File open error", "Error: No exit found"}));
}

TEST_F(ScriptRunTest, a_cancelled_password_question_fails_before_anything_is_sent) {
    // The "x" before $PASS shows that the whole text is filled in before its first character goes
    // out.
    EXPECT_EQ(run("SEND \"x$PASS\"\r\nEXIT\r\n"), 0);
    EXPECT_EQ(headless::opened_dialogs().back(), "USERNAME");
    EXPECT_EQ(proxy.received(), "");
}

TEST_F(ScriptRunTest, the_ftp_transfer_plays_the_ftp_script) {
    TestTransfer().protocol = PROTOCOL_FTP;
    write_file(folder.path("pxftp.txt"), "SEND \"f\"\r\nEXIT\r\n");
    EXPECT_EQ(run("SEND \"h\"\r\nEXIT\r\n"), 1);
    ASSERT_TRUE(pump_until([this] { return !proxy.received().empty(); }));
    EXPECT_EQ(proxy.received(), "f");
}

// The main window handles the Cancel's result while the script pauses between two characters, and
// the end of the transfer stops the pause's timer with the others. Should the pause outlive it, the
// test sets the timer again after a bound so that it still ends.
TEST_F(ScriptRunTest, a_cancel_handled_inside_a_pause_ends_the_script) {
    bool rescued = false;
    const uint64_t rescueAt = monotonic_milliseconds() + 3000;
    everyTurn = [&] {
        if (proxy.received() == "a" && !TestTransfer().cancelRequested) {
            press_cancel();
        }
        if (!rescued && monotonic_milliseconds() > rescueAt) {
            rescued = true;
            SetTimer(mainWindow, 18, 1, nullptr);
        }
    };
    message_hook() = [inner = message_hook()](UINT message, WPARAM wParam, LPARAM lParam) {
        inner(message, wParam, lParam);
        if (message == UM_TRANSFER_DONE) {
            OnTransferDone(wParam, lParam);
        }
    };
    EXPECT_EQ(run("SEND \"abcdef\"\r\nEXIT\r\n"), 0);
    EXPECT_FALSE(rescued) << "the pause waited for a timer that the end of the transfer had stopped";
    MSG msg;
    while (PeekMessage(&msg, nullptr, UM_TRANSFER_DONE, UM_TRANSFER_DONE, PM_REMOVE)) {
        DispatchMessage(&msg);
    }
    EXPECT_EQ(ProgressWindow(), nullptr) << "the Cancel ended the run";
    EXPECT_EQ(proxy.received(), "a");
}

}  // namespace
