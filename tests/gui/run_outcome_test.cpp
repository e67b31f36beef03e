// A run's outcome stays on the screen: its window waits with the summary for "OK", and the status
// line says it afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

using RunOutcomeTest = GuiTest;

// Drives the program through its real window and checks both what it draws and what it writes to
// its list and log files. Each test first requires the right part of the status line to be blank,
// so dark pixels found there later come from the action under test. The wording of the message is
// not checked, just that some text shows.
constexpr int PASTE_BUTTON_X = 96;

// The status line's right part, right of the help area.
int status_line_runs(const Desk& desk, const WindowBox& box) {
    constexpr int LIST_STATUS_X = 326;
    // The insets, 2 pixels above and below and 4 at the right, keep the line's edges out of the
    // count: a window 800 wide is searched over 470 columns.
    return desk.dark_runs(box.x + LIST_STATUS_X, box.y + box.h - STATUS_LINE_HEIGHT + 2,
                          box.w - LIST_STATUS_X - 4, STATUS_LINE_HEIGHT - 4);
}

TEST_F(RunOutcomeTest, a_run_with_a_failure_waits_with_its_summary_and_the_status_line_keeps_it) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    std::ofstream(nginx->docroot() + "/there.txt") << "already here";
    // Same name and contents as on the server, so this entry meets a file that is already in the
    // download folder.
    std::ofstream(folder.path("there.txt")) << "already here";
    for (const char* name : {"/hello.txt", "/missing-one.txt", "/there.txt"}) {
        ASSERT_EQ(run_quorbel_in(folder, "add " + nginx->url(name)).status, 0);
    }
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    ASSERT_EQ(status_line_runs(*desk, box), 0);
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);

    const auto progress = wait_run_summary();
    ASSERT_TRUE(progress) << "the window stays with its summary after a failed entry\n" << program_output();
    EXPECT_TRUE(wait_file_holds("logr.txt", "/hello.txt"));
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("missing-one.txt"), std::string::npos);

    // The main window refuses to close while the run's window is open, so that one has to go
    // first.
    ASSERT_TRUE(close_ended_run());
    EXPECT_TRUE(wait_until([&] { return status_line_runs(*desk, box) > 0; }, GUI_BOUND))
        << "the summary stays in the status line";
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
}

TEST_F(RunOutcomeTest, a_pasted_text_that_is_no_url_is_refused_with_a_word_in_the_status_line) {
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const WindowBox box = *desk->geometry(main);
    ASSERT_EQ(status_line_runs(*desk, box), 0);
    desk->set_clipboard("gopher://127.0.0.1/x");
    desk->click(main, PASTE_BUTTON_X, TOOLBAR_Y);
    EXPECT_TRUE(wait_until([&] { return status_line_runs(*desk, box) > 0; }, GUI_BOUND))
        << "a beep alone tells nothing";
    // Read after the message shows; an empty list file means the paste added no entry.
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
}

}  // namespace
