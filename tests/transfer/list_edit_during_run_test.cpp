// The queue file edited by hand while a run walks it: the walk takes each entry's record from the
// file as it is when the entry starts, and the end of the run leaves the edit's other lines alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry/progress_window.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "transfer/run_commands.h"

namespace {

class ListEditDuringRunTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::create_directory(folder.path("dl"));
        write_profile("[Quorbel]\nDOWNLOAD=" + native_to_dos(folder.path("dl")) + "\n");
    }

    static std::string record(const std::string& url) {
        return MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", url + "\r\n");
    }

    bool requested(const std::string& path) const {
        for (const std::string& request : server.requests()) {
            if (request.rfind("GET " + path + " ", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    CannedHttpServer server{"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"};
};

// The file is rewritten once the second entry has connected, so after the first one has finished: the
// third entry gets another URL, of another length, and a line the list does not show is added behind it.
TEST_F(ListEditDuringRunTest, an_entry_not_yet_started_is_taken_as_the_file_now_reads) {
    write_file(folder.path("urlr.txt"),
               record(server.url("/a.bin")) + record(server.url("/b.bin")) + record(server.url("/c.bin")));
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until([this] { return server.connections() >= 2; }));
    const std::string extra = record("http://127.0.0.1:1/not-in-the-list.bin");
    write_file(folder.path("urlr.txt"), record(server.url("/a.bin")) + record(server.url("/b.bin")) +
                                            record(server.url("/edited-c.bin")) + extra);
    ASSERT_TRUE(pump_until([] { return ProgressWindow() && !ProgressOpen(); }, 20000));
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    ASSERT_TRUE(run_until_closed());

    EXPECT_TRUE(requested("/edited-c.bin"));
    EXPECT_FALSE(requested("/c.bin"));
    EXPECT_EQ(read_file(folder.path("dl/edited-c.bin")), "ok");
    EXPECT_EQ(read_file(folder.path("urlr.txt")), extra) << "the three walked entries leave the file";
}

}  // namespace
