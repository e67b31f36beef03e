// Runs on the display: the progress window of a transfer that waits for its server, the main
// window's close box while the run is open, Cancel in the middle of a body, a run over the rows the
// user selected, and the log dialog.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/gui/gui_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

constexpr int TOOLBAR_Y = 45;
constexpr int RECEIVE_BUTTON_X = 352;
constexpr int LOG_BUTTON_X = 290;
// The work list starts at y 114 of the client area, below the 20 pixels of the menu bar.
constexpr int LIST_TOP = 134;
constexpr int FIRST_ROW_Y = 140;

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

TEST_F(RunWindowTest, cancel_in_the_middle_of_a_body_marks_the_entry_once_with_its_percentage) {
    // 4000 of 10000 bytes, then the server says nothing more and keeps the connection.
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(4000, 'c'),
                            true);
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(run_quorbel_in(folder, "add " + server.url("/part.bin")).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    const auto progress = desk->wait_window("Receiving...", GUI_BOUND);
    ASSERT_TRUE(progress) << program_output();
    ASSERT_TRUE(wait_until([&] { return read_file(folder.path("part.bin")).size() == 4000; }, GUI_BOUND));
    const auto box = desk->geometry(*progress);
    desk->click(*progress, box->w * 51 / 100, box->h * 90 / 100);  // "Cancel"
    ASSERT_TRUE(desk->wait_window_gone("Receiving...", GUI_BOUND));
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_NE(list.find(" User_Cancelled_(040%)\t " + server.url("/part.bin") + "\r\n"), std::string::npos)
        << list;
    EXPECT_EQ(list.find("\r\n"), list.size() - 2) << "one entry: " << list;
    EXPECT_EQ(read_file(folder.path("logr.txt")), "") << "a cancelled download is not logged";
    EXPECT_EQ(read_file(folder.path("part.bin")), std::string(4000, 'c'));
}

TEST_F(RunWindowTest, a_run_over_selected_entries_takes_only_those_and_leaves_the_others_in_order) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"};
    std::string adds;
    for (const std::string& name : names) {
        write_file(nginx->docroot() + "/" + name, "contents of " + name);
        adds += " add " + nginx->url("/" + name);
    }
    ASSERT_EQ(run_quorbel_in(folder, adds).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    const auto box = desk->geometry(main);
    ASSERT_TRUE(box);
    const int x = box->w - 40;  // right of the rows' texts, where only their background shows
    auto selected = [&](int y) { return desk->pixel(box->x + x, box->y + y) == "#000080"; };

    // The rows' height, from the highlight of the first row; the focus frame takes the last pixel
    // row of the focused row.
    desk->click(main, x, FIRST_ROW_Y);
    ASSERT_TRUE(wait_until([&] { return selected(FIRST_ROW_Y); }, GUI_BOUND));
    int bottom = FIRST_ROW_Y;
    while (bottom < FIRST_ROW_Y + 40 && selected(bottom + 1)) {
        ++bottom;
    }
    const int rowHeight = bottom + 2 - LIST_TOP;
    desk->click(main, x - 20, FIRST_ROW_Y);  // away from the first click: no double click
    ASSERT_TRUE(wait_until([&] { return !selected(FIRST_ROW_Y); }, GUI_BOUND));
    for (int row : {1, 3}) {
        const int y = LIST_TOP + row * rowHeight + rowHeight / 2;
        desk->click(main, x, y);
        ASSERT_TRUE(wait_until([&] { return selected(y); }, GUI_BOUND))
            << "row " << row << " of height " << rowHeight;
    }

    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(wait_file_holds("logr.txt", "/d.bin")) << program_output();
    ASSERT_TRUE(close_ended_run()) << "the run ends after the last selected entry";
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();

    EXPECT_EQ(read_file(folder.path("b.bin")), "contents of b.bin");
    EXPECT_EQ(read_file(folder.path("d.bin")), "contents of d.bin");
    const std::string list = read_file(folder.path("urlr.txt"));
    size_t at = 0;
    for (const char* left : {"/a.bin", "/c.bin", "/e.bin"}) {
        at = list.find(" Awaiting_command\t" + nginx->url(left) + "\r\n", at);
        EXPECT_NE(at, std::string::npos) << left << " in order in " << list;
    }
    EXPECT_EQ(list.find("/b.bin"), std::string::npos) << list;
    EXPECT_EQ(list.find("/d.bin"), std::string::npos) << list;
    const std::string access = read_file(nginx->folder() + "/.run/nginx-access.log");
    for (const char* untouched : {"GET /a.bin", "GET /c.bin", "GET /e.bin"}) {
        EXPECT_EQ(access.find(untouched), std::string::npos) << access;
    }
}

// At the end of a run the progress window's only button reads "OK" and has the focus.
TEST_F(RunWindowTest, return_presses_the_focused_ok_at_the_end_of_a_run) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(run_quorbel_in(folder, "add " + server.url("/whole.txt")).status, 0);
    const std::string main = start_program();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(wait_file_holds("logr.txt", "whole.txt")) << program_output();
    ASSERT_TRUE(desk->wait_window("Receiving...", GUI_BOUND)) << program_output();
    desk->key("Return");
    EXPECT_TRUE(desk->wait_window_gone("Receiving...", GUI_BOUND));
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
