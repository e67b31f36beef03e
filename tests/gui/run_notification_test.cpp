// The end of a long run reaches the desktop's notification service, on a private session bus with
// a small service of the test's own; without a service the run ends as quietly as ever.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/gui/gui_fixture.h"
#include "tests/gui/main_window_places.h"
#include "tests/support/program_run.h"

namespace {

// Answers one request after a delay, so that the run lasts long enough to be worth a notification.
class LateServer {
  public:
    explicit LateServer(std::chrono::milliseconds delay) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, delay] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::this_thread::sleep_for(delay);  // the peer's latency, not a wait for the program
            const std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nlate";
            (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    ~LateServer() {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(fd_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
    std::thread thread_;
};

class RunNotificationTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (!std::filesystem::exists("/usr/bin/dbus-daemon") ||
            run_command("/usr/bin/python3 -c 'import dbus, gi'") != 0) {
            GTEST_SKIP() << "dbus-daemon or python3-dbus is not installed";
        }
        busAddress = "unix:path=" + folder.path("bus");
        bus = TestProcess::start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + busAddress},
                                 folder.path(), {}, folder.path("bus.out"));
        ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(folder.path("bus")); }, GUI_BOUND));
        service = TestProcess::start(
            {"/usr/bin/python3", "-I", "-B",
             std::string(QUORBEL_SOURCE_DIR) + "/tests/peers/notification_service.py",
             folder.path("notified.txt"), folder.path("service.ready")},
            folder.path(), {"DBUS_SESSION_BUS_ADDRESS=" + busAddress}, folder.path("service.out"));
        ASSERT_TRUE(
            wait_until([&] { return std::filesystem::exists(folder.path("service.ready")); }, GUI_BOUND))
            << read_file(folder.path("service.out"));
    }

    static int run_command(const std::string& command) {
        return std::system((command + " 2>/dev/null").c_str());
    }

    std::string start_on_bus() {
        program =
            TestProcess::start({QUORBEL_BINARY, "--profile", folder.path("p.ini")}, folder.path(),
                               {"DISPLAY=" + server->display(), "DBUS_SESSION_BUS_ADDRESS=" + busAddress},
                               folder.path("quorbel.out"));
        return program ? desk->wait_window("Quorbel", GUI_BOUND).value_or("") : "";
    }

    std::string busAddress;
    std::unique_ptr<TestProcess> bus;
    std::unique_ptr<TestProcess> service;
};

TEST_F(RunNotificationTest, a_run_of_some_seconds_ends_with_a_notification_of_its_summary) {
    LateServer late(std::chrono::milliseconds(6000));
    ASSERT_NE(late.port(), 0);
    ASSERT_EQ(run_quorbel_in(folder, "add " + late.url("/late.txt")).status, 0);
    const std::string main = start_on_bus();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(wait_until([&] { return !read_file(folder.path("notified.txt")).empty(); }, GUI_BOUND))
        << program_output();
    EXPECT_EQ(read_file(folder.path("notified.txt")), "Quorbel\tReceive ended: 1 received\n");
    EXPECT_EQ(read_file(folder.path("late.txt")), "late");
    ASSERT_TRUE(close_ended_run());
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
}

TEST_F(RunNotificationTest, without_a_service_on_the_bus_a_long_run_ends_as_usual) {
    service.reset();
    LateServer late(std::chrono::milliseconds(6000));
    ASSERT_NE(late.port(), 0);
    ASSERT_EQ(run_quorbel_in(folder, "add " + late.url("/late.txt")).status, 0);
    const std::string main = start_on_bus();
    ASSERT_FALSE(main.empty()) << program_output();
    desk->click(main, RECEIVE_BUTTON_X, TOOLBAR_Y);
    ASSERT_TRUE(close_ended_run()) << program_output();
    EXPECT_EQ(read_file(folder.path("late.txt")), "late");
    ASSERT_TRUE(desk->ask_to_close(main));
    EXPECT_EQ(program->wait_exit(GUI_BOUND), 0) << program_output();
    EXPECT_EQ(program_output().find("otif"), std::string::npos) << "nothing said about notifications";
}

}  // namespace
