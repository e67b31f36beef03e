// URLs from the command line or a hand-over, added by the running window.
#include "app/command_line_urls.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"

namespace {

using CommandLineUrlsAppTest = AppFixture;

TEST_F(CommandLineUrlsAppTest, a_window_in_send_mode_goes_back_to_receive_for_them) {
    ASSERT_TRUE(start());
    SwitchMode(MODE_SEND);
    AddCommandLineUrls({"http://h/a.bin", "h/no-scheme", "FTP://h/c.txt"});
    EXPECT_EQ(transferState.mode, MODE_RECEIVE);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_NE(list.find("http://h/a.bin"), std::string::npos) << list;
    EXPECT_NE(list.find("ftp://h/c.txt"), std::string::npos) << list;
    EXPECT_EQ(message_texts(),
              (std::vector<std::string>{"Message: Not a URL that can be received:\nh/no-scheme"}));
}

TEST_F(CommandLineUrlsAppTest, a_send_run_keeps_its_mode_and_names_the_urls_it_cannot_take) {
    ASSERT_TRUE(start());
    SwitchMode(MODE_SEND);
    transferState.progressWindow = mainWindow;  // a run is open
    AddCommandLineUrls({"http://h/a.bin"});
    transferState.progressWindow = nullptr;
    EXPECT_EQ(transferState.mode, MODE_SEND);
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
    EXPECT_EQ(message_texts(),
              (std::vector<std::string>{"Message: Not added while files are being sent:\nhttp://h/a.bin"}));
}

}  // namespace
