// The progress window's Cancel pressed while an sftp:// file is moving, against OpenSSH's sshd on
// loopback: the run ends, the entry says "User_Cancelled" with how far it got, and what came stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/text_access.h"
#include "platform/ssh/ssh.h"
#include "queue/queue_line.h"
#include "settings/transfer_mode.h"
#include "tests/support/app_fixture.h"
#include "tests/support/peer_servers.h"
#include "tests/support/progress_run.h"
#include "tests/support/random_bytes.h"
#include "tests/support/ssh_keys.h"
#include "tests/support/sshd_suite.h"
#include "transfer/run_commands.h"

namespace {

constexpr UINT CANCEL_TIMER = 77;
constexpr int64_t CANCEL_AT = 256 << 10;

// The file whose growth the timer watches; the whole transfer runs inside one dispatch, so only a
// timer of the nested message loop can press Cancel mid-file.
std::string watched;

int64_t size_of(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<int64_t>(size);
}

void press_cancel_once_grown(HWND, UINT, UINT, DWORD) {
    if (size_of(watched) >= CANCEL_AT && ProgressWindow()) {
        KillTimer(mainWindow, CANCEL_TIMER);
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    }
}

struct Direction {
    const char* name;
    bool upload;
};

void PrintTo(const Direction& d, std::ostream* out) {
    *out << d.name;
}

class SftpCancelTest : public SshdSuite<AppFixture>, public ::testing::WithParamInterface<Direction> {
  protected:
    void SetUp() override {
        if (sshd == nullptr) {
            GTEST_SKIP() << SSHD_MISSING;
        }
        AppFixture::SetUp();
        ssh_set_test_home(home.path());
        std::filesystem::create_directories(home.path(".ssh"));
        write_file(home.path(".ssh/known_hosts"), "[127.0.0.1]:" + std::to_string(sshd->port()) + " " +
                                                      public_key(sshd->hostKeyFile() + ".pub") + "\n");
    }
    void TearDown() override {
        if (sshd != nullptr) {
            ssh_set_test_home("");
            AppFixture::TearDown();
        }
    }

    std::string status_of(int i) {
        QueueLineFields fields;
        SplitQueueLine(list_box_text(queueList, i), fields);
        return fields.status;
    }

    TempFolder home;
};

TEST_P(SftpCancelTest, cancel_mid_file_keeps_what_moved_and_marks_the_entry) {
    const bool upload = GetParam().upload;
    const std::string data = random_bytes(4 << 20, 41);
    const std::string remote = sshd->incomingDir() + "/cut.bin";
    const std::string local = folder.path("cut.bin");
    const std::string login = "sftp://qtest:qtest-pw@127.0.0.1:" + std::to_string(sshd->port());
    write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\nSpeedLimit=512\n");
    if (upload) {
        write_file(local, data);
        write_file(folder.path("urls.txt"),
                   MakeQueueRecord("03/07/97 14:05", programDirectory() + "\\", "Awaiting_command",
                                   login + sshd->incomingDir() + "/cut.bin\r\n"));
        std::filesystem::remove(remote);
    } else {
        write_file(remote, data);
        write_receive_list({login + remote});
    }
    watched = upload ? remote : local;
    ASSERT_NE(start(), nullptr);
    if (upload) {
        SwitchMode(MODE_SEND);
    }
    SetTimer(mainWindow, CANCEL_TIMER, 5, reinterpret_cast<FARPROC>(&press_cancel_once_grown));
    SendMessage(mainWindow, WM_COMMAND, upload ? CMD_SEND : CMD_RECEIVE, 0);
    ASSERT_TRUE(run_until_closed());
    pump();
    const std::string status = status_of(0);
    EXPECT_TRUE(status.starts_with("User_Cancelled_(") && status != "User_Cancelled_(000%)") << status;
    const std::string kept = read_file(upload ? remote : local);
    EXPECT_GE(kept.size(), static_cast<size_t>(CANCEL_AT));
    EXPECT_LT(kept.size(), data.size());
    EXPECT_TRUE(kept == data.substr(0, kept.size()));
    if (upload) {
        EXPECT_TRUE(read_file(local) == data);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, SftpCancelTest,
                         ::testing::Values(Direction{"download", false}, Direction{"upload", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
