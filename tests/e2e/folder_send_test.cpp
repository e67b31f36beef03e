// `send-to URL FOLDER` of the real binary: each file of the folder arrives byte for byte under a
// remote folder of the folder's name, the remote folders made as needed (MKD on FTP servers, mkdir
// over SFTP), one that exists already being no failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"
#include "tests/support/ssh_keys.h"
#include "tests/support/sshd_suite.h"

namespace {

constexpr int BOUND_SECONDS = 60;
const std::string UTF8_NAME =
    "\xC3\xBCn\xC3\xAF"
    "c\xC3\xB8"
    "d\xC3\xA9.bin";  // "ünïcødé.bin"

// x/ four levels deep: the names below x/ and their contents.
std::vector<std::pair<std::string, std::string>> make_tree(const TempFolder& folder) {
    const std::vector<std::pair<std::string, std::string>> files{
        {"u1.bin", random_bytes(300000, 1)},
        {"a b.bin", random_bytes(1000, 2)},
        {UTF8_NAME, random_bytes(2000, 3)},
        {"sub/s.bin", random_bytes(70000, 4)},
        {"sub/deeper/deepest/bottom/b.bin", random_bytes(5, 5)},
    };
    for (const auto& [name, contents] : files) {
        std::filesystem::create_directories(std::filesystem::path(folder.path("x/" + name)).parent_path());
        write_file(folder.path("x/" + name), contents);
    }
    return files;
}

void expect_sent(const std::vector<std::pair<std::string, std::string>>& files, const std::string& remoteX,
                 const ProgramRun& run) {
    for (const auto& [name, contents] : files) {
        EXPECT_TRUE(read_file(remoteX + "/" + name) == contents) << name << "\n" << run.output;
    }
}

class FtpFolderSendTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        peer = std::string(GetParam()) == "vsftpd" ? std::unique_ptr<FtpPeer>(VsftpdPeer::start())
                                                   : std::unique_ptr<FtpPeer>(PyftpdPeer::start());
        if (!peer) {
            GTEST_SKIP() << GetParam() << " is not available";
        }
        write_file(folder.path("p.ini"), "[Quorbel]\nStallTimeout=5\n");
    }

    std::unique_ptr<FtpPeer> peer;
    TempFolder folder;
};

TEST_P(FtpFolderSendTest, a_folder_arrives_whole_under_its_name_and_an_existing_remote_folder_is_no_failure) {
    const auto files = make_tree(folder);
    // x/sub is there already, as a run cut off before would have left it.
    const std::string remoteX = peer->incomingDir() + "/x";
    std::filesystem::create_directories(remoteX + "/sub");
    std::filesystem::permissions(remoteX, std::filesystem::perms::all);
    std::filesystem::permissions(remoteX + "/sub", std::filesystem::perms::all);
    const std::string target = peer->url("/incoming/");
    const ProgramRun run =
        run_quorbel_in(folder, "send-to " + target + " x list send send", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output << peer->log();
    for (const char* url : {"incoming/x/u1.bin", "incoming/x/a b.bin", "incoming/x/sub/s.bin",
                            "incoming/x/sub/deeper/deepest/bottom/b.bin"}) {
        EXPECT_NE(run.output.find("Awaiting_command\t" + peer->url("/") + url), std::string::npos)
            << url << "\n"
            << run.output;
    }
    expect_sent(files, remoteX, run);
    EXPECT_EQ(read_file(folder.path("urls.txt")), "");
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpFolderSendTest, ::testing::Values("vsftpd", "pyftpdlib"),
                         [](const auto& info) { return std::string(info.param); });

class SftpFolderSendTest : public SshdSuite<::testing::Test> {
  protected:
    void SetUp() override {
        if (sshd == nullptr) {
            GTEST_SKIP() << SSHD_MISSING;
        }
        ::setenv("QUORBEL_SSH_HOME", home.path().c_str(), 1);
        ::unsetenv("SSH_AUTH_SOCK");
        std::filesystem::create_directories(home.path(".ssh"));
        write_file(home.path(".ssh/known_hosts"), "[127.0.0.1]:" + std::to_string(sshd->port()) + " " +
                                                      public_key(sshd->hostKeyFile() + ".pub") + "\n");
        write_file(folder.path("p.ini"), "[Quorbel]\n");
    }
    void TearDown() override { ::unsetenv("QUORBEL_SSH_HOME"); }

    TempFolder home;
    TempFolder folder;
};

TEST_F(SftpFolderSendTest, a_folder_arrives_whole_under_its_name_with_the_remote_folders_made) {
    const auto files = make_tree(folder);
    const std::string target = "sftp://" + std::string(kPeerUser) + ":" + kPeerPassword +
                               "@127.0.0.1:" + std::to_string(sshd->port()) + sshd->incomingDir() + "/";
    const ProgramRun run = run_quorbel_in(folder, "send-to " + target + " x send", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    expect_sent(files, sshd->incomingDir() + "/x", run);
    EXPECT_EQ(run.output.find(kPeerPassword), std::string::npos) << run.output;
    // Sent again: every folder exists now, and that is no failure either.
    const ProgramRun again = run_quorbel_in(folder, "send-to " + target + " x send", "", BOUND_SECONDS);
    EXPECT_EQ(again.status, 0) << again.output;
}

}  // namespace
