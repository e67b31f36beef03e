// The program's files changed by hand while a run goes on: the walk takes each entry's record from
// the queue file as it is when the entry starts, the end of the run leaves the edit's other lines
// alone, and a log or download index removed meanwhile is made anew for the entries after.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

class FilesEditedDuringRunTest : public AppFixture {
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

    void run_to_its_end() {
        ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }, 20000));
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        ASSERT_TRUE(run_until_closed());
    }

    CannedHttpServer server{"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"};
};

// The file is rewritten once the second entry has connected, so after the first one has finished: the
// third entry gets another URL, of another length, and a line the list does not show is added behind it.
TEST_F(FilesEditedDuringRunTest, an_entry_not_yet_started_is_taken_as_the_file_now_reads) {
    write_file(folder.path("urlr.txt"),
               record(server.url("/a.bin")) + record(server.url("/b.bin")) + record(server.url("/c.bin")));
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until([this] { return server.connections() >= 2; }));
    const std::string extra = record("http://127.0.0.1:1/not-in-the-list.bin");
    write_file(folder.path("urlr.txt"), record(server.url("/a.bin")) + record(server.url("/b.bin")) +
                                            record(server.url("/edited-c.bin")) + extra);
    run_to_its_end();

    EXPECT_TRUE(requested("/edited-c.bin"));
    EXPECT_FALSE(requested("/c.bin"));
    EXPECT_EQ(read_file(folder.path("dl/edited-c.bin")), "ok");
    EXPECT_EQ(read_file(folder.path("urlr.txt")), extra) << "the three walked entries leave the file";
}

// Both are removed once the first entry has written to them; the run's later entries appear in new ones.
TEST_F(FilesEditedDuringRunTest, a_log_and_an_index_removed_during_the_run_are_made_anew) {
    write_file(folder.path("urlr.txt"),
               record(server.url("/a.bin")) + record(server.url("/b.bin")) + record(server.url("/c.bin")));
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until([this] { return server.connections() >= 2; }));
    ASSERT_TRUE(std::filesystem::remove(folder.path("logr.txt")));
    ASSERT_TRUE(std::filesystem::remove(folder.path("dl/urlindex.txt")));
    run_to_its_end();

    const std::string log = read_file(folder.path("logr.txt"));
    EXPECT_EQ(log.find("/a.bin"), std::string::npos) << log;
    EXPECT_NE(log.find("/c.bin"), std::string::npos) << log;
    const std::string index = read_file(folder.path("dl/urlindex.txt"));
    EXPECT_EQ(index.find("/a.bin"), std::string::npos) << index;
    EXPECT_NE(index.find("c.bin\t" + server.url("/c.bin")), std::string::npos) << index;
}

}  // namespace
