// The download index over nights of a long list whose files another program hands on: what each
// entry costs in index writes must not grow with the folder's history, nor the index itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"
#include "url/url.h"

namespace {

constexpr int ENTRIES = 300;

class DownloadIndexGrowthTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::create_directory(folder.path("dl"));
        write_profile("[Quorbel]\nDOWNLOAD=" + native_to_dos(folder.path("dl")) + "\n");
        ASSERT_NE(start(), nullptr);
    }

    // One night: the list fetched, then every file moved on.
    void night(const std::string& prefix) {
        for (int i = 0; i < ENTRIES; ++i) {
            std::string text = server.url("/" + prefix + std::to_string(i) + ".bin");
            ParsedUrl url;
            ASSERT_EQ(ParseUrl(text, url, false), 0);
            ASSERT_EQ(AddQueueEntry(text, url, CurrentMode()), 0);
        }
        SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
        ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }, 60000));
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        ASSERT_TRUE(run_until_closed());
        ASSERT_EQ(read_file(folder.path("urlr.txt")), "") << "every entry arrived";
        for (const auto& file : std::filesystem::directory_iterator(folder.path("dl"))) {
            if (file.path().extension() == ".bin") {
                std::filesystem::remove(file.path());
            }
        }
    }

    std::string index_path() const { return folder.path("dl/urlindex.txt"); }
    int64_t index_size() const { return static_cast<int64_t>(std::filesystem::file_size(index_path())); }

    CannedHttpServer server{"HTTP/1.0 200 OK\r\nContent-Length: 1024\r\n\r\n" + std::string(1024, 'x')};
};

// The same URLs every night: each one meets its own entry, whose file has gone.
TEST_F(DownloadIndexGrowthTest, the_same_list_again_appends_a_line_per_entry_and_rewrites_at_most_once) {
    night("f");
    const int64_t oneNight = index_size();
    kernel_watch_writes_for_test(index_path());
    night("f");
    const FileWrites writes = kernel_watched_writes_for_test();
    EXPECT_LE(writes.replacements, 1) << "one pass for the gone files, not one rewrite per download";
    EXPECT_LE(writes.bytes, 2 * oneNight) << "about one line per entry";
    EXPECT_LE(index_size(), 2 * oneNight);
}

// New URLs every night: the entries of the files moved away must not pile up.
TEST_F(DownloadIndexGrowthTest, the_index_of_files_moved_away_stays_bounded) {
    night("a");
    const int64_t oneNight = index_size();
    kernel_watch_writes_for_test(index_path());
    for (const char* prefix : {"b", "c", "d", "e"}) {
        night(prefix);
    }
    const FileWrites writes = kernel_watched_writes_for_test();
    EXPECT_LE(index_size(), oneNight + 4096);
    EXPECT_LE(writes.replacements, 4) << "one pass a night at most";
    EXPECT_LE(writes.bytes, 4 * 3 * oneNight);
}

}  // namespace
