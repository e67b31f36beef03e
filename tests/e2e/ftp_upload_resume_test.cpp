// An FTP upload cut off mid-file goes on from the server's size in the repeat pass and ends as the
// local file; an upload not cut off before replaces what the server holds. Against vsftpd and
// proftpd, cut by killing the server's session process at a random point.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"
#include "tests/support/scripted_ftp_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BOUND_SECONDS = 60;

int64_t size_of(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<int64_t>(size);
}

class FtpUploadResumeTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const std::string name = GetParam();
        peer = name == "vsftpd" ? std::unique_ptr<FtpPeer>(VsftpdPeer::start())
                                : std::unique_ptr<FtpPeer>(ProftpdPeer::start());
        if (!peer) {
            GTEST_SKIP() << name << " is not available";
        }
    }

    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args, "", BOUND_SECONDS); }

    // The processes the server has started since `before`: the sessions of the connections now open.
    void kill_sessions_since(const std::vector<pid_t>& before) const {
        for (pid_t pid : peer->processes()) {
            if (std::find(before.begin(), before.end(), pid) == before.end()) {
                ::kill(pid, SIGKILL);
            }
        }
    }

    std::unique_ptr<FtpPeer> peer;
    TempFolder folder;
};

TEST_P(FtpUploadResumeTest, a_cut_off_upload_resumes_from_the_server_size_and_ends_identical) {
    const std::string data = random_bytes(4 << 20, 41);
    write_file(folder.path("cut.bin"), data);
    const std::string remote = peer->incomingDir() + "/cut.bin";
    write_file(folder.path("p.ini"), "[Quorbel]\nSpeedLimit=2048\nCycleUpload=1\nStallTimeout=10\n");
    const unsigned seed = std::random_device{}();
    std::mt19937 generator(seed);
    const int64_t cutFrom = std::uniform_int_distribution<int64_t>(256 << 10, 3 << 20)(generator);
    SCOPED_TRACE("cut from " + std::to_string(cutFrom) + " bytes (seed " + std::to_string(seed) + ")");
    const std::vector<pid_t> before = peer->processes();
    auto run = std::async(std::launch::async,
                          [&] { return quorbel("send-to " + peer->url("/incoming/") + " cut.bin send"); });
    const auto deadline = Clock::now() + std::chrono::seconds(BOUND_SECONDS);
    while (size_of(remote) < cutFrom && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill_sessions_since(before);
    // The killed session's file is what the server holds when the repeat pass asks.
    int64_t cutAt = size_of(remote);
    int64_t smallest = cutAt;
    while (run.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        smallest = std::min(smallest, size_of(remote));
    }
    const ProgramRun done = run.get();
    EXPECT_EQ(done.status, 0) << done.output << peer->log();
    EXPECT_NE(done.output.find("cut.bin: failed: Lost_Connection_("), std::string::npos) << done.output;
    EXPECT_NE(done.output.find("cut.bin: sent"), std::string::npos) << done.output;
    EXPECT_GE(cutAt, cutFrom);
    EXPECT_LT(cutAt, static_cast<int64_t>(data.size()));
    EXPECT_EQ(smallest, cutAt) << "the server's file was emptied and sent again";
    EXPECT_TRUE(read_file(remote) == data) << size_of(remote) << " bytes";
}

// A new entry replaces the server's file of its name, a start of the local file or a longer one.
TEST_P(FtpUploadResumeTest, an_upload_not_cut_off_before_replaces_the_server_file) {
    const std::string data = random_bytes(300000, 43);
    write_file(folder.path("start.bin"), data);
    write_file(folder.path("longer.bin"), data);
    write_file(peer->incomingDir() + "/start.bin", data.substr(0, 100000));
    write_file(peer->incomingDir() + "/longer.bin", data + "more than the local file");
    // Written here as another user than the server's, whose login must be able to replace them.
    for (const char* name : {"/start.bin", "/longer.bin"}) {
        std::filesystem::permissions(peer->incomingDir() + name, std::filesystem::perms::all);
    }
    const ProgramRun run = quorbel("send-to " + peer->url("/incoming/") + " start.bin longer.bin send");
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    EXPECT_TRUE(read_file(peer->incomingDir() + "/start.bin") == data);
    EXPECT_TRUE(read_file(peer->incomingDir() + "/longer.bin") == data);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpUploadResumeTest, ::testing::Values("vsftpd", "proftpd"),
                         [](const auto& info) { return std::string(info.param); });

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The list of a send run whose one upload of `data` was cut off after its data, pointed at `next`.
void cut_off_upload(const TempFolder& folder, const std::string& data, const ScriptedFtpServer& next) {
    write_file(folder.path("up.bin"), data);
    FtpScript cutting;
    cutting.closeAfterData = true;
    ScriptedFtpServer first(cutting);
    const ProgramRun cut =
        run_quorbel_in(folder, "send-to " + first.url("/in/") + " up.bin send", "", BOUND_SECONDS);
    const std::string list = read_file(folder.path("urls.txt"));
    ASSERT_NE(list.find("Lost_Connection_("), std::string::npos) << cut.output << list;
    write_file(folder.path("urls.txt"), replaced(list, ":" + std::to_string(first.port()) + "/",
                                                 ":" + std::to_string(next.port()) + "/"));
}

bool sent(const ScriptedFtpServer& server, const std::string& command) {
    const std::vector<std::string> commands = server.commands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// A server that refuses REST before STOR is sent the rest with APPE; one whose file then has
// another size than the local file has no copy of it, and the entry fails.
TEST(FtpUploadResumeScriptedTest, refused_rest_appends_and_a_wrong_final_size_fails_the_entry) {
    TempFolder folder;
    const std::string data = random_bytes(3000, 47);
    FtpScript appending;
    appending.replies["REST"] = "502 REST is for downloads only.\r\n";
    appending.replies["SIZE"] = "213 1000\r\n";
    ScriptedFtpServer second(appending);
    ASSERT_NO_FATAL_FAILURE(cut_off_upload(folder, data, second));
    const ProgramRun run = run_quorbel_in(folder, "send", "", BOUND_SECONDS);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_TRUE(sent(second, "REST 1000"));
    EXPECT_TRUE(sent(second, "APPE in/up.bin"));
    EXPECT_FALSE(sent(second, "STOR in/up.bin"));
    EXPECT_TRUE(second.stored() == data.substr(1000)) << second.stored().size() << " bytes";
    EXPECT_NE(run.output.find("the server holds 1000 of 3000 bytes"), std::string::npos) << run.output;
}

// A server's file longer than the local one is no start of it: replaced whole.
TEST(FtpUploadResumeScriptedTest, a_server_file_longer_than_the_local_one_is_replaced_whole) {
    TempFolder folder;
    const std::string data = random_bytes(3000, 53);
    FtpScript longer;
    longer.replies["SIZE"] = "213 5000\r\n";
    ScriptedFtpServer second(longer);
    ASSERT_NO_FATAL_FAILURE(cut_off_upload(folder, data, second));
    const ProgramRun run = run_quorbel_in(folder, "send", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(sent(second, "REST 5000"));
    EXPECT_TRUE(sent(second, "STOR in/up.bin"));
    EXPECT_TRUE(second.stored() == data) << second.stored().size() << " bytes";
}

// An attempt cut off before any byte went (here its STOR is never answered) says nothing about the
// server's file of that name, an older one, say: the next attempt replaces it, never adds to it.
TEST(FtpUploadResumeScriptedTest, an_attempt_cut_off_before_its_data_leaves_the_next_replacing) {
    TempFolder folder;
    const std::string data = random_bytes(3000, 59);
    write_file(folder.path("up.bin"), data);
    write_file(folder.path("p.ini"), "[Quorbel]\nStallTimeout=1\n");
    FtpScript silent;
    silent.replies["STOR"] = "";
    ScriptedFtpServer first(silent);
    const ProgramRun cut =
        run_quorbel_in(folder, "send-to " + first.url("/in/") + " up.bin send", "", BOUND_SECONDS);
    const std::string list = read_file(folder.path("urls.txt"));
    ASSERT_NE(list.find("_(000%)"), std::string::npos) << cut.output << list;
    FtpScript older;
    older.replies["SIZE"] = "213 1000\r\n";
    ScriptedFtpServer second(older);
    write_file(folder.path("urls.txt"), replaced(list, ":" + std::to_string(first.port()) + "/",
                                                 ":" + std::to_string(second.port()) + "/"));
    const ProgramRun run = run_quorbel_in(folder, "send", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(sent(second, "REST 1000"));
    EXPECT_TRUE(second.stored() == data) << second.stored().size() << " bytes";
}

}  // namespace
