// Only a plain file can be sent as a copy: what /proc, /sys or a FIFO hold has no size to announce.
// Such a file never becomes a send entry, and an entry whose file has gone bad by the time it is
// sent fails with the reason, sending nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

// Runs the program against a local nginx to see what it does with files that cannot be uploaded as
// a copy. One test offers such files to send-to, which queues entries, and looks for them in
// urls.txt. The parameterised test queues a good file in a first run, spoils it on disk, then
// sends in a second run. The two runs share only the temporary folder, so the queued entry reaches
// the second through the files there.
constexpr int BOUND_SECONDS = 40;

class UnsendableFileTest : public ::testing::Test {
  protected:
    // A skip raised here also keeps the test body from running, so the tests may use nginx without
    // a null check.
    void SetUp() override {
        nginx = NginxPeer::start();
        if (!nginx) {
            GTEST_SKIP() << "nginx is not installed";
        }
    }

    std::unique_ptr<NginxPeer> nginx;
    TempFolder folder;
};

TEST_F(UnsendableFileTest, send_to_refuses_what_is_no_plain_file_and_names_it) {
    ASSERT_EQ(::mkfifo(folder.path("pipe").c_str(), 0600), 0);
    write_file(folder.path("plain.txt"), "plain");
    const std::string uploads = nginx->url("/upload/");
    const ProgramRun run = run_quorbel_in(
        folder, "send-to " + uploads + " /proc/self/status pipe /sys/devices/system/cpu/online plain.txt", "",
        BOUND_SECONDS);
    // The good file beside the bad ones does not turn the status to success, yet it is still
    // queued, as the list shows below.
    EXPECT_EQ(run.status, 2) << run.output;
    // The pipe was given as a bare name, but the message is expected to hold its full path.
    for (const std::string& name : {std::string("/proc/self/status"),
                                    std::string("/sys/devices/system/cpu/online"), folder.path("pipe")}) {
        EXPECT_NE(run.output.find("Not a regular file, so it cannot be sent: " + name), std::string::npos)
            << run.output;
    }
    const std::string list = read_file(folder.path("urls.txt"));
    EXPECT_NE(list.find("/upload/plain.txt"), std::string::npos) << list;
    for (const char* name : {"status", "pipe", "online"}) {
        EXPECT_EQ(list.find(std::string("/upload/") + name), std::string::npos) << list;
    }
}

struct SendTimeCase {
    const char* name;
    // Changes the file at the given path between the run that queues it and the run that sends it.
    std::function<void(const std::string& path)> spoil;
    const char* reason;
    // Mode 0 does not stop root from reading, so the case would prove nothing there and is
    // skipped.
    bool needsUnprivileged;
};

void PrintTo(const SendTimeCase& c, std::ostream* out) {
    *out << c.name;
}

// The plain fixture carries no parameter, so the interface adds one while SetUp and its nginx
// check are inherited.
class SpoiledFileTest : public UnsendableFileTest, public ::testing::WithParamInterface<SendTimeCase> {};

TEST_P(SpoiledFileTest, the_entry_fails_with_the_reason_and_nothing_is_sent) {
    const SendTimeCase& c = GetParam();
    if (c.needsUnprivileged && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const std::string path = folder.path("f.txt");
    write_file(path, "contents");
    const std::string uploads = nginx->url("/upload/");
    // Must succeed while the file is still good: without a queued entry the later send would have
    // nothing to fail on.
    ASSERT_EQ(run_quorbel_in(folder, "send-to " + uploads + " f.txt", "", BOUND_SECONDS).status, 0);
    c.spoil(path);
    const ProgramRun run = run_quorbel_in(folder, "send", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 1) << run.output;
    // The reason ends with its own separator, so the path follows it directly, as in "cannot read
    // " and then the path.
    EXPECT_NE(run.output.find(std::string(c.reason) + path), std::string::npos) << run.output;
    const std::string list = read_file(folder.path("urls.txt"));
    // The entry stays in the list with this one status in all four cases, even for a file that
    // exists but is unreadable; only the output tells the causes apart.
    EXPECT_NE(list.find("No_such_file"), std::string::npos) << list;
    EXPECT_EQ(read_file(folder.path("logs.txt")), "");
    struct stat sent;
    EXPECT_NE(::stat((nginx->uploadDir() + "/f.txt").c_str(), &sent), 0) << "something was sent";
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, SpoiledFileTest,
    ::testing::Values(SendTimeCase{"gone", [](const std::string& p) { ::unlink(p.c_str()); },
                                   "no such file: ", false},
                      SendTimeCase{"now_a_fifo",
                                   [](const std::string& p) {
                                       ::unlink(p.c_str());
                                       ::mkfifo(p.c_str(), 0600);
                                   },
                                   "not a regular file: ", false},
                      SendTimeCase{"now_a_link_into_proc",
                                   [](const std::string& p) {
                                       ::unlink(p.c_str());
                                       ::symlink("/proc/self/status", p.c_str());
                                   },
                                   "not a regular file: ", false},
                      SendTimeCase{"unreadable", [](const std::string& p) { ::chmod(p.c_str(), 0); },
                                   "cannot read ", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
