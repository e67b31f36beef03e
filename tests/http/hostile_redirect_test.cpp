// Redirections a hostile server makes up, from a server on loopback that always says the same.
#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/program_run.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

using namespace std::string_literals;

class HostileRedirectTest : public AppFixture {
  protected:
    // Runs one receive in the main window and waits until it is over. It returns void because
    // ASSERT_TRUE needs that.
    void receive() {
        SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
        // The run can end in two ways: the progress window goes away, or it stays open with the
        // work done. In the second case its button is pressed below.
        ASSERT_TRUE(pump_until([] { return !ProgressWindow() || !RunIsWorking(); }));
        if (ProgressWindow()) {
            SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        }
        ASSERT_TRUE(run_until_closed());
    }
};

TEST_F(HostileRedirectTest, a_location_with_a_nul_never_reaches_the_queue_file) {
    // The s suffix keeps the NUL and what follows it. As a plain C string the answer would stop at
    // "/a", without the end of the header.
    CannedHttpServer server("HTTP/1.0 302 Found\r\nLocation: /a\0b\r\n\r\n"s);
    write_receive_list({server.url("/x")});
    ASSERT_NE(start(), nullptr);
    receive();
    const std::string file = read_file(folder.path("urlr.txt"));
    // The NUL must be absent from the whole file, and the entry must be marked as failed with the
    // URL it had before.
    EXPECT_EQ(file.find('\0'), std::string::npos);
    EXPECT_NE(file.find("No_such_file"), std::string::npos) << file;
    EXPECT_NE(file.find("\t " + server.url("/x") + "\r\n"), std::string::npos) << "the entry kept its URL";
}

// The server would choose which local file the repeat pass sends: "/x/%5C..%5Csecret.key".
TEST(HostileRedirectRun, a_redirect_answering_a_put_fails_the_entry_and_leaves_its_url) {
    TempFolder folder;
    write_file(folder.path("report.bin"), "data");
    // CycleUpload makes the run pass over the list again, which is when a rewritten URL would do
    // its harm: a decoded %5C is a backslash, so the name would climb out of the folder.
    write_file(folder.path("p.ini"), "[Quorbel]\nCycleUpload=1\n");
    CannedHttpServer server("HTTP/1.0 302 Found\r\nLocation: /x/%5C..%5C..%5Csecret.key\r\n\r\n");
    const ProgramRun run = run_quorbel_in(folder, "send-to " + server.url("/up/") + " report.bin send");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("an upload does not follow a redirect"), std::string::npos) << run.output;
    const std::string list = read_file(folder.path("urls.txt"));
    EXPECT_NE(list.find("No_such_file\t " + server.url("/up/report.bin") + "\r\n"), std::string::npos)
        << list;
    EXPECT_EQ(list.find("secret"), std::string::npos) << list;
    // One connection for each pass, and none for following the redirect.
    EXPECT_EQ(server.connections(), 2) << "the repeat pass sent the same file to the same URL";
}

// The password typed would go to a host of the server's choosing.
TEST(HostileRedirectRun, a_redirect_to_a_login_fails_without_asking_for_a_password) {
    TempFolder folder;
    // The login has a user but no password, the case in which a program would ask for one. Names
    // under .invalid never resolve, so following it could reach no real host.
    CannedHttpServer server("HTTP/1.0 302 Found\r\nLocation: http://ann@other.invalid/y\r\n\r\n");
    const ProgramRun run = run_quorbel_in(folder, "add " + server.url("/x") + " receive", "typed\n");
    EXPECT_EQ(run.status, 1) << run.output;
    // The prompt must not appear at all; the refusal has its own message, and the entry keeps the
    // URL it was added with.
    EXPECT_EQ(run.output.find("password for"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("redirected to a login: no password sent"), std::string::npos) << run.output;
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_NE(list.find("No_such_file\t " + server.url("/x") + "\r\n"), std::string::npos) << list;
}

}  // namespace
