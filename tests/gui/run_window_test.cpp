// A run on the display: the progress window of a transfer that waits for its server, the main
// window's close box while the run is open, and the log dialog.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/gui/gui_fixture.h"
#include "tests/support/program_run.h"

namespace {

constexpr int TOOLBAR_Y = 45;
constexpr int RECEIVE_BUTTON_X = 352;
constexpr int LOG_BUTTON_X = 290;

// Takes connections into its backlog and never answers, so a transfer waits for it.
class SilentServer {
  public:
    SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentServer() { ::close(fd_); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

using RunWindowTest = GuiTest;

TEST_F(RunWindowTest, the_close_box_is_refused_while_the_progress_window_is_open) {
    SilentServer server;
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(run_quorbel_in(folder, "add " + server.url("/slow.bin")).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    const auto progress = desk->wait_window("Receiving...", GUI_BOUND);
    ASSERT_TRUE(progress) << program_output();
    ASSERT_TRUE(desk->ask_to_close(main));
    // Cancel, which the program can only take if it did not end at the close request before it.
    const auto box = desk->geometry(*progress);
    desk->click(*progress, box->w * 51 / 100, box->h * 90 / 100);
    ASSERT_TRUE(desk->wait_window_gone("Receiving...", GUI_BOUND));
    EXPECT_FALSE(program->wait_exit(milliseconds(0))) << "the close box ended the program during the run";
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
}

TEST_F(RunWindowTest, clear_in_the_log_dialog_empties_the_log_and_return_closes_it) {
    write_file(folder.path("logr.txt"),
               "12/22/26 06:24\tC:\\tmp\\a.txt\thttp://x/a.txt\r\n12/22/26 "
               "06:25\tC:\\tmp\\b.txt\thttp://x/b.txt\r\n");
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, LOG_BUTTON_X, TOOLBAR_Y);
    const auto dialog = desk->wait_window("FTP/HTTP Download Log", GUI_BOUND);
    ASSERT_TRUE(dialog) << program_output();
    const auto box = desk->geometry(*dialog);
    desk->click(*dialog, box->w * 19 / 100, box->h * 89 / 100);  // "Clear"
    EXPECT_TRUE(wait_until([&] { return read_file(folder.path("logr.txt")).empty(); }, GUI_BOUND))
        << read_file(folder.path("logr.txt"));
    desk->key("Return");  // the default button, "Close"
    EXPECT_TRUE(desk->wait_window_gone("FTP/HTTP Download Log", GUI_BOUND));
}

}  // namespace
