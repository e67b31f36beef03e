// The window asks about a TLS certificate that the store rejects for its issuer: trusted once, for
// good (a line in trusted-servers), or not at all; vsftpd on a self-signed certificate for ftps://
// and ftpes://, nginx on a certificate of the tests' own CA (an unknown issuer to the system's
// store) for https://. The user takes longer to answer than the stall time-out allows: no stall.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/text_access.h"
#include "platform/kernel/kernel.h"
#include "resources/dialogs/trust_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/peer_servers.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

struct Answer {
    const char* name;
    const char* scheme;
    int button;
    bool received;
    bool recorded;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class ServerCertificateDialogTest : public AppFixture, public ::testing::WithParamInterface<Answer> {
  protected:
    void SetUp() override {
        const std::string scheme = GetParam().scheme;
        if (scheme == "https") {
            nginx = TlsNginxPeer::start();
        } else {
            vsftpd =
                VsftpdPeer::start(scheme == "ftps" ? PeerTls::implicitTls : PeerTls::explicitTls, "self-ip");
        }
        if (!nginx && !vsftpd) {
            GTEST_SKIP() << "the TLS server is not installed";
        }
        AppFixture::SetUp();
    }

    std::string url(const std::string& name) const {
        return nginx ? nginx->url("/" + name) : vsftpd->url("/" + name, GetParam().scheme);
    }
    int port() const { return nginx ? nginx->port() : vsftpd->port(); }
    std::string served(const std::string& name) const {
        return (nginx ? nginx->docroot() : vsftpd->root()) + "/" + name;
    }
    std::string certificate() const {
        return nginx ? nginx->folder() + "/.run/tls/good.pem" : vsftpd->folder() + "/.run/tls/self-ip.pem";
    }

    std::unique_ptr<TlsNginxPeer> nginx;
    std::unique_ptr<VsftpdPeer> vsftpd;
};

// Two entries of the same server: the second is asked about again unless the first answer was
// "always". The first question stays open past the stall time-out.
TEST_P(ServerCertificateDialogTest, the_answer_decides_the_connection_and_what_the_trust_file_keeps) {
    const Answer& answer = GetParam();
    const std::string fingerprint = certificate_fingerprint(certificate());
    const std::string server = "127.0.0.1:" + std::to_string(port());
    write_file(served("again.txt"), "again\n");
    write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\nStallTimeout=1\n");
    write_receive_list({url("hello.txt"), url("again.txt")});
    ASSERT_NE(start(), nullptr);
    std::vector<std::string> asked;
    const auto answerQuestion = [&](HWND dialog) {
        asked.push_back(dialog_item_text(dialog, IDC_TRUST_TEXT));
        const DWORD opened = GetTickCount();
        const DWORD hold = asked.size() == 1 ? 2500 : 0;
        pump_until([&] { return GetTickCount() - opened >= hold; }, 4000);
    };
    for (int question = 0; question < 2; ++question) {
        headless::script_dialog("CERTIFICATE", {answerQuestion, headless::press(answer.button)});
    }
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until(
        [&] { return TestTransfer().entryIndex < 0 && ProgressWindow() && !RunIsWorking(); }, 20000))
        << read_file(folder.path("urlr.txt"));

    ASSERT_EQ(asked.size(), answer.recorded ? 1u : 2u);
    const char* reason = nginx ? "unable to get local issuer certificate" : "self-signed certificate";
    EXPECT_EQ(asked[0], "The certificate of " + server + " is not trusted: " + reason +
                            ".\nSubject: /CN=" + (nginx ? "good.test" : "127.0.0.1") +
                            "\nSHA-256: " + fingerprint + "\nTrust it?");
    if (answer.received) {
        EXPECT_EQ(read_file(folder.path("hello.txt")), read_file(served("hello.txt")));
        EXPECT_EQ(read_file(folder.path("again.txt")), "again\n");
        EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 0);
    } else {
        EXPECT_FALSE(std::filesystem::exists(folder.path("hello.txt")));
        EXPECT_NE(read_file(folder.path("urlr.txt")).find(" Connect_Failed\t " + url("hello.txt")),
                  std::string::npos)
            << read_file(folder.path("urlr.txt"));
    }
    if (answer.recorded) {
        EXPECT_EQ(read_file(folder.path("trusted-servers")), server + " " + fingerprint + "\n");
        struct stat status {};
        ASSERT_EQ(::stat(folder.path("trusted-servers").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    } else {
        EXPECT_FALSE(std::filesystem::exists(folder.path("trusted-servers")));
    }
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    EXPECT_TRUE(run_until_closed());
}

INSTANTIATE_TEST_SUITE_P(Answers, ServerCertificateDialogTest,
                         ::testing::Values(Answer{"ftps_no", "ftps", IDCANCEL, false, false},
                                           Answer{"ftpes_once", "ftpes", IDC_TRUST_ONCE, true, false},
                                           Answer{"ftps_always", "ftps", IDC_TRUST_ALWAYS, true, true},
                                           Answer{"https_always", "https", IDC_TRUST_ALWAYS, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancel pressed while the question is open ends the run there: whatever the user then answers,
// the entry stays cancelled and the answer reaches no other entry.
class CancelDuringQuestionTest : public ServerCertificateDialogTest {};

TEST_P(CancelDuringQuestionTest, the_answer_after_cancel_reaches_no_entry) {
    write_file(served("again.txt"), "again\n");
    write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\n");
    write_receive_list({url("hello.txt"), url("again.txt")});
    ASSERT_NE(start(), nullptr);
    int questions = 0;
    const auto cancelThenTrust = [&](HWND) {
        ++questions;
        SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
        pump_until([] { return !RunIsWorking(); }, 4000);
    };
    headless::script_dialog("CERTIFICATE", {cancelThenTrust, headless::press(IDC_TRUST_ALWAYS)});
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(run_until_closed()) << read_file(folder.path("urlr.txt"));
    pump();
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_EQ(questions, 1);
    EXPECT_NE(list.find(" User_Cancelled_(000%)\t " + url("hello.txt")), std::string::npos) << list;
    EXPECT_EQ(list.find("Connect_Failed"), std::string::npos) << list;
    EXPECT_FALSE(std::filesystem::exists(folder.path("hello.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("again.txt")));
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelDuringQuestionTest,
                         ::testing::Values(Answer{"ftpes", "ftpes", IDC_TRUST_ALWAYS, false, false},
                                           Answer{"https", "https", IDC_TRUST_ALWAYS, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trust file too large to read (past 2 GB) is no empty one: "always" does not put one line in
// its place, and the entry fails for want of the line.
class UnreadableTrustFileTest : public ServerCertificateDialogTest {};

TEST_P(UnreadableTrustFileTest, trusting_always_keeps_the_file_it_cannot_read) {
    const std::string trustFile = folder.path("trusted-servers");
    const std::string firstLine = "other.example:443 " + std::string(64, 'a') + "\n";
    write_file(trustFile, firstLine);
    constexpr std::uintmax_t HUGE_SIZE = (std::uintmax_t{1} << 31) + 1;  // sparse: no disk taken
    std::filesystem::resize_file(trustFile, HUGE_SIZE);
    write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\n");
    write_receive_list({url("hello.txt")});
    ASSERT_NE(start(), nullptr);
    headless::script_dialog("CERTIFICATE", {headless::press(IDC_TRUST_ALWAYS)});
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(run_until_closed()) << read_file(folder.path("urlr.txt"));
    EXPECT_EQ(std::filesystem::file_size(trustFile), HUGE_SIZE);
    std::ifstream kept(trustFile);
    std::string line;
    std::getline(kept, line);
    EXPECT_EQ(line + "\n", firstLine);
    EXPECT_NE(read_file(folder.path("urlr.txt")).find(" Connect_Failed\t " + url("hello.txt")),
              std::string::npos)
        << read_file(folder.path("urlr.txt"));
}

INSTANTIATE_TEST_SUITE_P(Answers, UnreadableTrustFileTest,
                         ::testing::Values(Answer{"https", "https", IDC_TRUST_ALWAYS, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
