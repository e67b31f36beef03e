// The question about a TLS certificate that the store rejects, on the display: three vsftpd servers
// on self-signed certificates, answered "No", "Trust once" and "Trust always" as a user clicks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/gui/trust_dialog_places.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

using CertificateDialogTest = GuiTest;

constexpr const char* TITLE = "Untrusted certificate";

struct Button {
    const char* file;
    int xDu;  // the middle of the button
};

TEST_F(CertificateDialogTest, each_answer_is_clicked_and_only_always_is_remembered) {
    const Button buttons[] = {
        {"no.txt", TRUST_NO_X_DU}, {"once.txt", TRUST_ONCE_X_DU}, {"always.txt", TRUST_ALWAYS_X_DU}};
    std::vector<std::unique_ptr<VsftpdPeer>> peers;
    for (const Button& button : buttons) {
        peers.push_back(VsftpdPeer::start(PeerTls::implicitTls, "self-ip"));
        if (!peers.back()) {
            GTEST_SKIP() << "vsftpd is not installed";
        }
        std::ofstream(peers.back()->root() + "/" + button.file) << button.file;
        ASSERT_EQ(
            run_quorbel_in(folder, "add " + peers.back()->url(std::string("/") + button.file, "ftps")).status,
            0);
    }
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);

    std::string previous;
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.file);
        std::optional<std::string> dialog;
        ASSERT_TRUE(wait_until(
            [&] {
                dialog = desk->wait_window(TITLE, milliseconds(200));
                return dialog && *dialog != previous;
            },
            GUI_BOUND))
            << program_output();
        previous = *dialog;
        const WindowBox box = *desk->geometry(*dialog);
        if (button.xDu == buttons[0].xDu) {
            // Four lines: the reason, the subject, the fingerprint and the question.
            EXPECT_GE(desk->dark_runs(box.x + 4, box.y + 4, box.w - 8,
                                      box.h * TRUST_TEXT_BOTTOM_DU / TRUST_DIALOG_HEIGHT_DU),
                      4);
            desk->screenshot(folder.path("certificate.png"));
        }
        desk->click(*dialog, button.xDu * box.w / TRUST_DIALOG_WIDTH_DU,
                    TRUST_BUTTONS_Y_DU * box.h / TRUST_DIALOG_HEIGHT_DU);
    }
    ASSERT_TRUE(close_ended_run()) << program_output();

    EXPECT_FALSE(std::filesystem::exists(folder.path("no.txt")));
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("no.txt"), std::string::npos);
    EXPECT_EQ(read_file(folder.path("once.txt")), "once.txt");
    EXPECT_EQ(read_file(folder.path("always.txt")), "always.txt");
    const std::string fingerprint = certificate_fingerprint(peers[2]->folder() + "/.run/tls/self-ip.pem");
    EXPECT_EQ(read_file(folder.path("trusted-servers")),
              "127.0.0.1:" + std::to_string(peers[2]->port()) + " " + fingerprint + "\n");
    struct stat status {};
    ASSERT_EQ(::stat(folder.path("trusted-servers").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
}

}  // namespace
