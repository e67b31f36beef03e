// An SSH server that known_hosts does not know, as a person meets it in the real window: the run
// asks in the "Unknown host key" dialog, and the button clicked decides the download and the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/gui/trust_dialog_places.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/ssh_keys.h"
#include "tests/support/sshd_suite.h"

namespace {

struct Answer {
    const char* name;
    int buttonXDu;  // the middle of the button in the template; 0: Return pressed instead
    bool received;
    bool recorded;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class HostKeyDialogTest : public SshdSuite<GuiTest>, public ::testing::WithParamInterface<Answer> {
  protected:
    void SetUp() override {
        if (sshd == nullptr) {
            GTEST_SKIP() << SSHD_MISSING;
        }
        ::setenv("QUORBEL_SSH_HOME", home.path().c_str(), 1);
        ::unsetenv("SSH_AUTH_SOCK");
        GuiTest::SetUp();
    }
    void TearDown() override { ::unsetenv("QUORBEL_SSH_HOME"); }

    TempFolder home;
};

TEST_P(HostKeyDialogTest, the_button_clicked_decides_the_download_and_known_hosts) {
    const Answer& answer = GetParam();
    const std::string hello = sshd->root() + "/hello.txt";
    const std::string url = "sftp://qtest:qtest-pw@127.0.0.1:" + std::to_string(sshd->port()) + hello;
    ASSERT_EQ(run_quorbel_in(folder, "add " + url).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);

    const auto dialog = desk->wait_window("Unknown host key", GUI_BOUND);
    ASSERT_TRUE(dialog) << program_output();
    const WindowBox box = *desk->geometry(*dialog);
    // The question's lines: the host, the key's type and fingerprint, what each button does.
    EXPECT_TRUE(wait_until(
        [&] {
            return desk->dark_runs(box.x + 4, box.y + 4, box.w - 8,
                                   box.h * TRUST_TEXT_BOTTOM_DU / TRUST_DIALOG_HEIGHT_DU) >= 3;
        },
        GUI_BOUND));
    desk->screenshot(folder.path(std::string("hostkey-") + answer.name + ".png"));
    if (const char* keep = std::getenv("QUORBEL_GUI_SHOTS")) {
        std::filesystem::copy_file(folder.path(std::string("hostkey-") + answer.name + ".png"),
                                   std::string(keep) + "/hostkey-" + answer.name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    if (answer.buttonXDu > 0) {
        desk->click(*dialog, answer.buttonXDu * box.w / TRUST_DIALOG_WIDTH_DU,
                    TRUST_BUTTONS_Y_DU * box.h / TRUST_DIALOG_HEIGHT_DU);
    } else {
        desk->key("Return");
    }
    ASSERT_TRUE(desk->wait_window_gone("Unknown host key", GUI_BOUND));

    if (answer.received) {
        EXPECT_TRUE(
            wait_until([&] { return read_file(folder.path("hello.txt")) == read_file(hello); }, GUI_BOUND))
            << program_output();
        EXPECT_TRUE(wait_file_holds("logr.txt", "/hello.txt")) << program_output();
    } else {
        EXPECT_TRUE(wait_file_holds("urlr.txt", "Connect_Failed")) << read_file(folder.path("urlr.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder.path("hello.txt")));
    }
    ASSERT_TRUE(close_ended_run() || answer.received) << program_output();
    const std::string known = home.path(".ssh/known_hosts");
    EXPECT_EQ(std::filesystem::exists(known), answer.recorded);
    if (answer.recorded) {
        EXPECT_EQ(read_file(known), "[127.0.0.1]:" + std::to_string(sshd->port()) + " " +
                                        public_key(sshd->hostKeyFile() + ".pub") + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, HostKeyDialogTest,
                         ::testing::Values(Answer{"once", TRUST_ONCE_X_DU, true, false},
                                           Answer{"always", TRUST_ALWAYS_X_DU, true, true},
                                           Answer{"no", TRUST_NO_X_DU, false, false},
                                           Answer{"return_key", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
