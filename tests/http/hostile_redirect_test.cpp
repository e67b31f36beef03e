// Redirections a hostile server makes up, from a server on loopback that always says the same.
#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "entry/progress_window.h"
#include "transfer/run_commands.h"

namespace {

using namespace std::string_literals;

class HostileRedirectTest : public AppFixture {
  protected:
    void receive() {
        SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
        ASSERT_TRUE(pump_until([] { return !ProgressWindow() || !ProgressOpen(); }));
        if (ProgressWindow()) {
            SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        }
        ASSERT_TRUE(run_until_closed());
    }
};

TEST_F(HostileRedirectTest, a_location_with_a_nul_never_reaches_the_queue_file) {
    CannedHttpServer server("HTTP/1.0 302 Found\r\nLocation: /a\0b\r\n\r\n"s);
    write_receive_list({server.url("/x")});
    ASSERT_NE(start(), nullptr);
    receive();
    const std::string file = read_file(folder.path("urlr.txt"));
    EXPECT_EQ(file.find('\0'), std::string::npos);
    EXPECT_NE(file.find("No_such_file"), std::string::npos) << file;
    EXPECT_NE(file.find("\t " + server.url("/x") + "\r\n"), std::string::npos) << "the entry kept its URL";
}

}  // namespace
