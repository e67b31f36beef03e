// The message queue: thread-safe posting, blocking GetMessage, timers and painting when idle.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"

namespace {

// Log of what reached the window procedure, in order of arrival. It outlives each test, so SetUp
// empties it, and pump_until uses its size as the stop condition.
std::vector<UINT> seen;

// Timers are logged as 1000 plus their id, so timer 5 becomes 1005, while paints and WM_USER
// messages keep their own number. Other messages go to DefWindowProc unlogged, which keeps
// creation and show messages out of the expected lists.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        seen.push_back(1000 + static_cast<UINT>(wParam));
    } else if (message == WM_PAINT) {
        seen.push_back(WM_PAINT);
        PAINTSTRUCT paint;
        // The BeginPaint and EndPaint pair validates the window. Without it the update region
        // would stay and WM_PAINT would be produced again and again.
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    } else if (message >= WM_USER) {
        seen.push_back(message);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        seen.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "recorder";
        // Registering the same name for every test works only because the reset has dropped the
        // class of the test before.
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindow("recorder", "r", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { platform_reset_for_test(); }

    // Dispatches until `count` messages were seen or the bound runs out.
    void pump_until(size_t count) {
        // Running out of these five seconds is not reported here. The caller's check on `seen`
        // fails instead.
        const uint64_t limit = monotonic_milliseconds() + 5000;
        MSG msg;
        while (seen.size() < count && monotonic_milliseconds() < limit) {
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            } else {
                // PeekMessage does not block, so an empty queue is waited on here instead of being
                // polled in a busy loop.
                WaitMessage();
            }
        }
    }

    HWND window = nullptr;
};

TEST_F(MessageQueueTest, post_from_another_thread_wakes_get_message) {
    // The post may land before GetMessage starts to wait or while it is blocked, and both must
    // give the same result.
    std::thread poster([this] { PostMessage(window, WM_USER + 7, 0, 0); });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, WM_USER + 7u);
}

TEST_F(MessageQueueTest, posted_messages_come_in_order_and_quit_ends_get_message) {
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 2, 0, 0);
    // GetMessage returns zero for the quit message, so the loop ends before logging it, and `msg`
    // keeps the exit code 3 in wParam.
    PostQuitMessage(3);
    MSG msg;
    std::vector<UINT> order;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        order.push_back(msg.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, timers_fire_in_deadline_order_and_stop_when_killed) {
    // The timer with the later deadline is set first. Firing in order of creation would log 1002
    // first, firing by deadline logs 1001.
    SetTimer(window, 2, 40, nullptr);
    SetTimer(window, 1, 10, nullptr);
    pump_until(2);
    // Timer 1 repeats and may fire several times before timer 2 is due at 40 ms, so just the first
    // entry is certain.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], 1001u);
    KillTimer(window, 1);
    KillTimer(window, 2);
    MSG msg;
    // The filter admits WM_TIMER alone, so a tick left over from a killed timer would show up
    // here.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

std::vector<std::pair<HWND, UINT>> calledBack;

// Pushes a 0 to `seen` so that pump_until can count callbacks, then kills its own timer, which
// would otherwise go on firing.
void RecordingTimerProc(HWND hwnd, UINT message, UINT id, DWORD) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    calledBack.emplace_back(hwnd, id);
    seen.push_back(0);
    KillTimer(hwnd, id);
}

TEST_F(MessageQueueTest, timer_with_callback_calls_it_instead_of_the_window) {
    calledBack.clear();
    SetTimer(window, 7, 0, reinterpret_cast<FARPROC>(RecordingTimerProc));
    // A timer without a window is dispatched through its callback too, and the callback then gets
    // a null window and the id 8.
    SetTimer(nullptr, 8, 0, reinterpret_cast<FARPROC>(RecordingTimerProc));
    pump_until(2);
    ASSERT_EQ(calledBack.size(), 2u);
    EXPECT_EQ(calledBack[0], std::make_pair(window, 7u));
    EXPECT_EQ(calledBack[1], std::make_pair(static_cast<HWND>(nullptr), 8u));
    EXPECT_EQ(seen, std::vector<UINT>({0, 0})) << "the window procedure saw no WM_TIMER";
}

TEST_F(MessageQueueTest, timer_waits_for_posted_messages) {
    // The timer is set first and is due at once, yet the posted message has to be seen before it.
    SetTimer(window, 5, 0, nullptr);
    PostMessage(window, WM_USER + 3, 0, 0);
    pump_until(2);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], WM_USER + 3u);
    EXPECT_EQ(seen[1], 1005u);
}

TEST_F(MessageQueueTest, paint_comes_only_when_nothing_is_posted) {
    ShowWindow(window, SW_SHOW);
    PostMessage(window, WM_USER + 4, 0, 0);
    InvalidateRect(window, nullptr, TRUE);
    pump_until(2);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 4, WM_PAINT}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "painted windows are valid again";
}

TEST_F(MessageQueueTest, hidden_windows_are_not_painted) {
    // SetUp neither passes WS_VISIBLE nor shows the window, so this invalidation must not yield a
    // WM_PAINT.
    InvalidateRect(window, nullptr, TRUE);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, peek_with_filter_leaves_other_messages) {
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(window, WM_USER + 9, 0, 0);
    MSG msg;
    // Equal lower and upper bounds select one message number, while 0 and 0 below mean no filter.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
}

// Counts the times the queue looked at it.
class CountingSource : public InputSource {
  public:
    // Counting here is enough to notice a look at the sources. No descriptor is added, so
    // handle_poll_fds has nothing to do.
    void add_poll_fds(std::vector<pollfd>&) override { ++looks; }
    void handle_poll_fds(const pollfd*, size_t) override {}
    int looks = 0;
};

// A step that posts the next one at once, as a fast transfer does, never lets the queue run dry;
// the display and the sockets are looked at all the same.
TEST_F(MessageQueueTest, input_is_looked_at_while_the_queue_never_runs_dry) {
    // The source lives on the stack and is registered by address, so it has to be unregistered
    // before the test returns.
    CountingSource source;
    register_input_source(&source);
    const UINT step = WM_USER + 7;
    PostMessage(window, step, 0, 0);
    const uint64_t limit = monotonic_milliseconds() + 5000;
    MSG msg;
    // Each turn takes one message and posts one, so a message is waiting at every peek. Two looks
    // are asked for, so that a single look at the start does not pass.
    while (source.looks < 2 && monotonic_milliseconds() < limit) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "the queue ran dry";
        DispatchMessage(&msg);
        PostMessage(window, step, 0, 0);
    }
    unregister_input_source(&source);
    EXPECT_GE(source.looks, 2);
}

}  // namespace
