// URLs from the command line or a hand-over, added by the running window.
#include "app/command_line_urls.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

using CommandLineUrlsAppTest = AppFixture;

// Of the three arguments two reach the list. The one without a scheme is turned away with a single
// message that quotes it, and it does not hold up the URL behind it.
TEST_F(CommandLineUrlsAppTest, a_window_in_send_mode_goes_back_to_receive_for_them) {
    ASSERT_TRUE(start());
    SwitchMode(MODE_SEND);
    AddCommandLineUrls({"http://h/a.bin", "h/no-scheme", "FTP://h/c.txt"});
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_NE(list.find("http://h/a.bin"), std::string::npos) << list;
    EXPECT_NE(list.find("ftp://h/c.txt"), std::string::npos) << list;
    EXPECT_EQ(message_texts(),
              (std::vector<std::string>{"Message: Not a URL that can be received:\nh/no-scheme"}));
}

TEST_F(CommandLineUrlsAppTest, they_wait_while_the_send_list_is_in_use) {
    ASSERT_TRUE(start());
    SwitchMode(MODE_SEND);
    open_run_in_window();  // a send run is open
    AddCommandLineUrls({"http://h/a.bin"});
    EXPECT_EQ(CurrentMode(), MODE_SEND);
    CloseRun();

    EnableWindow(mainWindow, FALSE);  // then a modal dialog, the upload log say
    OnHandOverTimer(TIMER_HAND_OVER_RETRY);
    EXPECT_EQ(CurrentMode(), MODE_SEND);
    EnableWindow(mainWindow, TRUE);

    AddCommandLineUrls({"http://h/b.bin"});
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_LT(list.find("http://h/a.bin"), list.find("http://h/b.bin")) << list;
    EXPECT_TRUE(message_texts().empty());
}

TEST_F(CommandLineUrlsAppTest, the_retry_timer_adds_them_once_the_send_run_has_ended) {
    ASSERT_TRUE(start());
    SwitchMode(MODE_SEND);
    open_run_in_window();
    AddCommandLineUrls({"http://h/a.bin"});
    CloseRun();
    EXPECT_TRUE(
        pump_until([&] { return read_file(folder.path("urlr.txt")).find("a.bin") != std::string::npos; }));
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
}

}  // namespace
