// The window asks about an SSH server that known_hosts does not know: trusted once, for good, or
// not at all, against OpenSSH's sshd on loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/text_access.h"
#include "platform/kernel/kernel.h"
#include "platform/ssh/ssh.h"
#include "resources/dialogs/trust_ids.h"
#include "resources/dialogs/username_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/peer_servers.h"
#include "tests/support/progress_run.h"
#include "tests/support/pump_until.h"
#include "tests/support/sshd_suite.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

// A question left open past the stall time-out: waiting for the user is no stall.
void answer_late(HWND) {
    const DWORD opened = GetTickCount();
    ::pump_until([&] { return GetTickCount() - opened >= 2500; }, 4000);
}

struct Answer {
    const char* name;
    int button;
    bool received;
    bool recorded;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class SftpHostKeyDialogTest : public SshdSuite<AppFixture>, public ::testing::WithParamInterface<Answer> {
  protected:
    void SetUp() override {
        if (sshd == nullptr) {
            GTEST_SKIP() << SSHD_MISSING;
        }
        AppFixture::SetUp();
        ssh_set_test_home(home.path());
    }
    void TearDown() override {
        if (sshd != nullptr) {
            ssh_set_test_home("");
            AppFixture::TearDown();
        }
    }

    TempFolder home;
};

TEST_P(SftpHostKeyDialogTest, the_answer_decides_the_connection_and_what_known_hosts_keeps) {
    const Answer& answer = GetParam();
    const std::string port = std::to_string(sshd->port());
    write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\nStallTimeout=1\n");
    write_receive_list({"sftp://qtest:qtest-pw@127.0.0.1:" + port + sshd->root() + "/hello.txt"});
    ASSERT_NE(start(), nullptr);
    std::string asked;
    headless::script_dialog(
        "HOSTKEY", {[&](HWND dialog) { asked = dialog_item_text(dialog, IDC_TRUST_TEXT); }, answer_late,
                    headless::press(answer.button)});
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    // The run is over once its progress window has closed or shows its end.
    ASSERT_TRUE(pump_until(
        [&] {
            return !asked.empty() && TestTransfer().entryIndex < 0 && (!ProgressWindow() || !RunIsWorking());
        },
        20000))
        << read_file(folder.path("urlr.txt"));
    EXPECT_NE(asked.find("127.0.0.1:" + port), std::string::npos) << asked;
    EXPECT_NE(asked.find("ssh-ed25519 key"), std::string::npos) << asked;
    EXPECT_NE(asked.find("SHA256:"), std::string::npos) << asked;
    EXPECT_EQ(std::filesystem::exists(folder.path("hello.txt")), answer.received);
    EXPECT_EQ(std::filesystem::exists(home.path(".ssh/known_hosts")), answer.recorded);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), answer.received ? 0 : 1);
    if (ProgressWindow()) {
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);  // "OK" on "Done"
    }
    EXPECT_TRUE(run_until_closed());
}

class SftpPassphraseTest : public SftpHostKeyDialogTest {};

TEST_F(SftpPassphraseTest, the_window_asks_for_a_key_passphrase_and_logs_in_with_the_key) {
    const std::string port = std::to_string(sshd->port());
    std::filesystem::create_directories(home.path(".ssh"));
    const std::string hostKey = read_file(sshd->hostKeyFile() + ".pub");
    write_file(
        home.path(".ssh/known_hosts"),
        "[127.0.0.1]:" + port + " " + hostKey.substr(0, hostKey.find(' ', hostKey.find(' ') + 1)) + "\n");
    std::filesystem::copy_file(sshd->passphraseKeyFile(), home.path(".ssh/id_ed25519"));
    write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\nStallTimeout=1\n");
    write_receive_list({"sftp://qtest@127.0.0.1:" + port + sshd->root() + "/hello.txt"});
    ASSERT_NE(start(), nullptr);
    int asked = 0;
    headless::script_dialog("USERNAME", {[&](HWND) { ++asked; }, answer_late,
                                         headless::set_item_text(IDC_PASSWORD, "qtest-phrase"),
                                         headless::press(IDC_PASSWORD_OK)});
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until(
        [&] { return TestTransfer().entryIndex < 0 && ProgressWindow() && !RunIsWorking(); }, 20000))
        << read_file(folder.path("urlr.txt"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(read_file(folder.path("hello.txt")), read_file(sshd->root() + "/hello.txt"));
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    EXPECT_TRUE(run_until_closed());
}

INSTANTIATE_TEST_SUITE_P(Answers, SftpHostKeyDialogTest,
                         ::testing::Values(Answer{"no", IDCANCEL, false, false},
                                           Answer{"once", IDC_TRUST_ONCE, true, false},
                                           Answer{"always", IDC_TRUST_ALWAYS, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
