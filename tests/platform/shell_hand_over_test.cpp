// The hand-over channel: the first claim on a program directory takes the texts of later ones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/hand_over.h"
#include "platform/testing.h"
#include "tests/support/pump_until.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr UINT HANDED = WM_USER + 40;
constexpr uid_t OTHER_USER = 65534;  // nobody
// Global because the window procedure has no access to the fixture. SetUp must zero it, or
// pump_until_handed would return at once on an earlier test's count.
int handedMessages = 0;

sockaddr_un address_of(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
    return address;
}

// Between fork and _exit only plain system calls: the test program may run threads.
void become_other_user() {
    if (::setgid(OTHER_USER) != 0 || ::setuid(OTHER_USER) != 0) {
        ::_exit(3);
    }
}

// Everything `fd` sends until it closes, within a bound.
std::string read_to_end(int fd) {
    std::string text;
    pollfd wait{fd, POLLIN, 0};
    char buffer[512];
    ssize_t n;
    while (::poll(&wait, 1, 2000) > 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// In a forked child: what `from` sends until it closes goes on to `to` as it comes, without
// allocating, since another thread of this program may have held the allocator at the fork.
void forward_to_end(int from, int to) {
    pollfd wait{from, POLLIN, 0};
    char buffer[512];
    ssize_t n;
    while (::poll(&wait, 1, 2000) > 0 && (n = ::read(from, buffer, sizeof buffer)) > 0) {
        (void)!::write(to, buffer, static_cast<size_t>(n));
    }
}

// A process of another user holding the channel's lock and listening on its socket, as one could
// in a folder that others may write to. It answers as a window would and, once told to stop,
// reports every byte it was sent.
class ForeignListener {
  public:
    ForeignListener(const std::string& lockPath, const std::string& socketPath) {
        int report[2], stop[2], ready[2];
        if (::pipe(report) != 0 || ::pipe(stop) != 0 || ::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(stop[1]);
            ::close(ready[0]);
            listen_as_other_user(lockPath, socketPath, report[1], stop[0], ready[1]);
        }
        ::close(report[1]);
        ::close(stop[0]);
        ::close(ready[1]);
        report_ = report[0];
        stop_ = stop[1];
        char byte = 0;
        ready_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~ForeignListener() { received(); }
    bool ready() const { return ready_; }

    std::string received() {
        if (pid_ <= 0) {
            return {};
        }
        ::close(stop_);
        std::string text = read_to_end(report_);
        ::close(report_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return text;
    }

  private:
    // The socket is bound while still root, in a folder only root may write to, and listened on as
    // the other user, whose credentials the connecting side then sees.
    [[noreturn]] static void listen_as_other_user(const std::string& lockPath, const std::string& socketPath,
                                                  int report, int stop, int ready) {
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = address_of(socketPath);
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 || listener < 0 ||
            ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(2);
        }
        become_other_user();
        if (::listen(listener, 4) != 0 || ::write(ready, "r", 1) != 1) {
            ::_exit(2);
        }
        for (;;) {
            pollfd waits[2] = {{listener, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(waits, 2, 10000) <= 0 || waits[1].revents != 0) {
                break;
            }
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection >= 0) {
                forward_to_end(connection, report);
                (void)!::send(connection, "ok\n", 3, MSG_NOSIGNAL);  // the sender may be gone
                ::close(connection);
            }
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int report_ = -1;
    int stop_ = -1;
    bool ready_ = false;
};

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == HANDED) {
        ++handedMessages;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class HandOverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        handedMessages = 0;
        ASSERT_EQ(::mkdir(runtime.path("run").c_str(), 0700), 0);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        previousRuntime = old ? old : "";
        ::setenv("XDG_RUNTIME_DIR", runtime.path("run").c_str(), 1);
        WNDCLASS wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "handover";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("handover", "h", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    }
    void TearDown() override {
        // The claim ends first, so that it does not outlive the test and its folders.
        EndHandOver();
        // An unset variable was saved as an empty text, so empty means unset here.
        if (previousRuntime.empty()) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", previousRuntime.c_str(), 1);
        }
        platform_reset_for_test();
    }

    void pump_until_handed() {
        pump_until([] { return handedMessages != 0; });
    }

    std::string channel_file(const std::string& extension) {
        for (const auto& entry : std::filesystem::directory_iterator(runtime.path("run"))) {
            if (entry.path().extension() == extension) {
                return entry.path().string();
            }
        }
        return {};
    }

    TempFolder runtime, directory;
    std::string previousRuntime;
    HWND window = nullptr;
};

TEST_F(HandOverTest, a_later_claim_on_the_same_directory_hands_its_texts_over) {
    std::string error;
    ASSERT_EQ(ClaimOrHandOver(directory.path(), {}, error), HandOverResult::CLAIMED) << error;
    ListenForHandOver(window, HANDED);

    HandOverResult later = HandOverResult::UNAVAILABLE;
    std::string laterError;
    // A line feed stays inside its text, for the window to refuse as it refuses one of its own.
    const std::vector<std::string> texts{"http://h/a b", "http://h/x\nhttp://h/y", "ftp://h/c"};
    // Another spelling of the same folder, from another thread since this one must answer.
    std::thread sender([&] { later = ClaimOrHandOver(directory.path() + "/./", texts, laterError); });
    pump_until_handed();
    sender.join();
    EXPECT_EQ(later, HandOverResult::HANDED_OVER) << laterError;
    EXPECT_EQ(handedMessages, 1);
    EXPECT_EQ(TakeHandedOverTexts(), texts);
    EXPECT_TRUE(TakeHandedOverTexts().empty());
}

TEST_F(HandOverTest, a_sender_gone_before_the_answer_leaves_the_holder_running) {
    std::string error;
    ASSERT_EQ(ClaimOrHandOver(directory.path(), {}, error), HandOverResult::CLAIMED) << error;
    ListenForHandOver(window, HANDED);
    const sockaddr_un address = address_of(channel_file(".sock"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::write(fd, "http://h/a", 11), 11);  // with its closing NUL
    ::close(fd);  // the answer now goes to nobody; SIGPIPE would end this test program
    pump_until_handed();
    EXPECT_EQ(TakeHandedOverTexts(), std::vector<std::string>{"http://h/a"});
}

// Both claims run on this thread, so no messages can be dispatched during the second. It has to
// give up by itself and return FAILED, with a reason in error, where an absent channel would give
// UNAVAILABLE.
TEST_F(HandOverTest, a_holder_that_does_not_answer_fails_the_hand_over_instead_of_hanging) {
    std::string error;
    ASSERT_EQ(ClaimOrHandOver(directory.path(), {}, error), HandOverResult::CLAIMED) << error;
    // Nothing runs the holder's loop, so the second claim's texts are never taken.
    EXPECT_EQ(ClaimOrHandOver(directory.path(), {"http://h/a"}, error), HandOverResult::FAILED);
    EXPECT_NE(error.find("did not take"), std::string::npos) << error;
}

TEST_F(HandOverTest, without_a_usable_runtime_folder_every_start_keeps_its_own_texts) {
    // Covers an empty variable and a path that is never created. Each start gets UNAVAILABLE
    // rather than an error that would stop it, and TearDown restores the variable.
    for (const std::string& runtimeDir : {std::string(), runtime.path("missing")}) {
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        std::string error;
        EXPECT_EQ(ClaimOrHandOver(directory.path(), {"http://h/a"}, error), HandOverResult::UNAVAILABLE)
            << runtimeDir;
    }
}

// The channel's files as a claim names them, so that another process can take their place.
struct ChannelFiles {
    std::string lock, socket;
};

TEST_F(HandOverTest, a_url_with_a_password_never_goes_to_a_listener_of_another_user) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process of another user";
    }
    std::string error;
    ASSERT_EQ(ClaimOrHandOver(directory.path(), {}, error), HandOverResult::CLAIMED) << error;
    const ChannelFiles files{channel_file(".lock"), channel_file(".sock")};
    EndHandOver();
    const char* const secret = "ftp://alice:S3cretPw@127.0.0.1/f.zip";
    struct Case {
        const char* name;
        mode_t folderMode;
    };
    // A folder that anyone may write to, as XDG_RUNTIME_DIR=/tmp makes it, and a private one where
    // another user's process listens all the same.
    for (const Case& c : {Case{"shared folder", 01777}, Case{"private folder", 0700}}) {
        ASSERT_EQ(::chmod(runtime.path("run").c_str(), c.folderMode), 0);
        ForeignListener other(files.lock, files.socket);
        ASSERT_TRUE(other.ready()) << c.name;
        EXPECT_EQ(ClaimOrHandOver(directory.path(), {secret}, error), HandOverResult::UNAVAILABLE) << c.name;
        EXPECT_EQ(HandOverToRunningWindow(directory.path(), {secret}, error), HandOverResult::UNAVAILABLE)
            << c.name;
        EXPECT_EQ(other.received(), "") << c.name;
        ::unlink(files.socket.c_str());
    }
}

TEST_F(HandOverTest, the_holder_takes_no_texts_from_a_process_of_another_user) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process of another user";
    }
    std::string error;
    ASSERT_EQ(ClaimOrHandOver(directory.path(), {}, error), HandOverResult::CLAIMED) << error;
    ListenForHandOver(window, HANDED);
    const std::string socketPath = channel_file(".sock");
    // Opened up so that the other user reaches the socket at all.
    for (const std::string& path : {runtime.path(), runtime.path("run")}) {
        ASSERT_EQ(::chmod(path.c_str(), 0711), 0);
    }
    ASSERT_EQ(::chmod(socketPath.c_str(), 0666), 0);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(answer[0]);
        become_other_user();
        const sockaddr_un address = address_of(socketPath);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(2);
        }
        // The holder may have closed the connection already.
        (void)!::send(fd, "http://127.0.0.1/planted.bin", 29, MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        forward_to_end(fd, answer[1]);
        ::_exit(0);
    }
    ::close(answer[1]);
    int status = 0;
    ASSERT_TRUE(pump_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(read_to_end(answer[0]), "") << "the other user's texts were taken";
    ::close(answer[0]);
    EXPECT_EQ(handedMessages, 0);
    EXPECT_TRUE(TakeHandedOverTexts().empty());
}

}  // namespace
