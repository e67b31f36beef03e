// The hand-over channel: the first claim on a program directory takes the texts of later ones.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// Plays both ends of the hand-over within one process. A first claim without texts makes the test
// the holder, and ListenForHandOver names the window that gets HANDED when texts arrive.
// CountingProc counts those messages, pump_until_handed runs the message loop until one has come,
// and TakeHandedOverTexts then fetches the texts. XDG_RUNTIME_DIR points into a temporary folder,
// so the sockets stay apart from those of the real session.
constexpr UINT HANDED = WM_USER + 40;
// Global because the window procedure has no access to the fixture. SetUp must zero it, or
// pump_until_handed would return at once on an earlier test's count.
int handedMessages = 0;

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
    // Another spelling of the same folder, from another thread since this one must answer.
    std::thread sender([&] {
        later = ClaimOrHandOver(directory.path() + "/./", {"http://h/a b", "ftp://h/c"}, laterError);
    });
    // The window belongs to this thread, so its messages have to be pumped here while the sender
    // waits for its answer. The join must come before later and laterError are read, because the
    // sender writes them.
    pump_until_handed();
    sender.join();
    EXPECT_EQ(later, HandOverResult::HANDED_OVER) << laterError;
    // Two texts sent by one claim cause one message, not two.
    EXPECT_EQ(handedMessages, 1);
    EXPECT_EQ(TakeHandedOverTexts(), (std::vector<std::string>{"http://h/a b", "ftp://h/c"}));
    // Taking the texts also removes them, so a second call finds none.
    EXPECT_TRUE(TakeHandedOverTexts().empty());
}

TEST_F(HandOverTest, a_sender_gone_before_the_answer_leaves_the_holder_running) {
    std::string error;
    ASSERT_EQ(ClaimOrHandOver(directory.path(), {}, error), HandOverResult::CLAIMED) << error;
    ListenForHandOver(window, HANDED);
    std::string socketPath;
    // The test doesn't know the socket's name and finds it by its extension in the runtime folder,
    // which was created empty for this test.
    for (const auto& entry : std::filesystem::directory_iterator(runtime.path("run"))) {
        if (entry.path().extension() == ".sock") {
            socketPath = entry.path().string();
        }
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. The strict comparison leaves room for the terminating zero that
    // the copy of size() + 1 bytes includes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Speaks the protocol by hand: one text ended by a newline, 10 characters plus 1 making the 11
    // bytes.
    ASSERT_EQ(::write(fd, "http://h/a\n", 11), 11);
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

}  // namespace
