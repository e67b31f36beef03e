// A received file keeps the modification time the server gives, unless the setting says not to or
// the time is no time at all.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

constexpr int BOUND_SECONDS = 40;
// 2001-09-09 01:46:40 UTC
constexpr time_t LONG_AGO = 1000000000;
constexpr const char* LONG_AGO_TEXT = "Sun, 09 Sep 2001 01:46:40 GMT";

time_t modified_time(const std::string& path) {
    // A path that cannot be read gives -1, which is neither LONG_AGO nor as late as any current
    // time, so a missing file fails both kinds of check below.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtime : -1;
}

// ASSERT_EQ needs a void function and leaves this helper alone: a failure is recorded, but the
// calling test runs on.
void set_modified_time(const std::string& path, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Content-Length is 4 to match "body"; the two have to change together.
std::string answer_with(const std::string& lastModified) {
    return "HTTP/1.0 200 OK\r\nContent-Length: 4\r\nLast-Modified: " + lastModified + "\r\n\r\nbody";
}

struct TimeCase {
    const char* name;
    std::string lastModified;
    std::string profile;
    bool keepsServerTime;
};

TEST(ServerTimesTest, http_last_modified_is_kept_unless_unreadable_future_or_switched_off) {
    const TimeCase cases[] = {
        {.name = "past", .lastModified = LONG_AGO_TEXT, .profile = "", .keepsServerTime = true},
        {.name = "switched_off",
         .lastModified = LONG_AGO_TEXT,
         .profile = "KeepServerTimes=0\n",
         .keepsServerTime = false},
        {.name = "future",
         .lastModified = "Fri, 01 Jan 2100 00:00:00 GMT",
         .profile = "",
         .keepsServerTime = false},
        {.name = "garbage", .lastModified = "last tuesday", .profile = "", .keepsServerTime = false},
    };
    for (const TimeCase& c : cases) {
        TempFolder folder;
        write_file(folder.path("p.ini"), "[Quorbel]\n" + c.profile);
        // The server gets a single canned answer, which is enough for the one download of this
        // case.
        CannedHttpServer server(std::vector<std::string>{answer_with(c.lastModified)});
        // Taken before the program starts, so a file stamped on arrival is not older than this. In
        // the switched_off case, keeping the served time of 2001 would fall below it.
        const time_t before = std::time(nullptr);
        const ProgramRun run =
            run_quorbel_in(folder, "add " + server.url("/t.bin") + " receive", "", BOUND_SECONDS);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
        EXPECT_EQ(read_file(folder.path("t.bin")), "body") << c.name;
        const time_t modified = modified_time(folder.path("t.bin"));
        if (c.keepsServerTime) {
            EXPECT_EQ(modified, LONG_AGO) << c.name;
        } else {
            EXPECT_GE(modified, before) << c.name;
        }
    }
}

TEST(ServerTimesTest, nginx_and_pyftpdlib_give_the_served_files_time) {
    auto nginx = NginxPeer::start();
    auto ftp = PyftpdPeer::start();
    // One run fetches from both peers, so the test needs the two of them together.
    if (!nginx || !ftp) {
        GTEST_SKIP() << "nginx or pyftpdlib is not installed";
    }
    TempFolder folder;
    write_file(nginx->docroot() + "/web.bin", "from the web");
    write_file(ftp->root() + "/ftp.bin", "from ftp");
    set_modified_time(nginx->docroot() + "/web.bin", LONG_AGO);
    // The two files differ by 60 seconds, 1000000000 against 1000000060, so a time taken from the
    // other entry of the same run would show up in the checks.
    set_modified_time(ftp->root() + "/ftp.bin", LONG_AGO + 60);
    const ProgramRun run =
        run_quorbel_in(folder, "add " + nginx->url("/web.bin") + " add " + ftp->url("/ftp.bin") + " receive",
                       "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("web.bin")), "from the web");
    EXPECT_EQ(read_file(folder.path("ftp.bin")), "from ftp");
    EXPECT_EQ(modified_time(folder.path("web.bin")), LONG_AGO);
    EXPECT_EQ(modified_time(folder.path("ftp.bin")), LONG_AGO + 60);
}

}  // namespace
