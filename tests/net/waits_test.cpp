// The waits: one message per step, the control connection's byte reader, sending a whole buffer,
// the timed pause.
#include "net/waits.h"
#include "transfer/run_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/transfer_phase.h"
#include "net/connection.h"
#include "platform/core/user.h"
#include "tests/net/loopback_fixture.h"
#include "tests/support/connected_control.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"

namespace {

// StandInMainProc records messages from WM_USER up, and WM_TIMER; a lower number would go to
// DefWindowProc unseen by the hook.
constexpr UINT UM_TEST = WM_USER + 50;
constexpr WPARAM ESCAPE_KEY = 0x1B;

class WaitsTest : public LoopbackTest {
  protected:
    // The run and the connection go first, while the window and the socket library still exist;
    // the base class then releases the library and resets the platform.
    void TearDown() override {
        CloseRun();
        connection.release();
        LoopbackTest::TearDown();
    }

    // A control connection read through a new block of `blockSize` bytes; an earlier one is closed.
    void open_control_connection(ControlOptions options = {.blockSize = 64}) {
        // These two handles are refreshed on each opening. A copy kept from before a second
        // opening names a socket that has been closed.
        connection.open(TestTransfer(), mainWindow, options);
        control = connection.ours;
        peer = connection.peer;
    }

    // Reads as the reply reader does, `chunk` bytes per call, until `expected` bytes came or the
    // bound passed; then one more call must find nothing.
    std::string read_control(size_t expected, int chunk) {
        std::string got;
        const uint64_t limit = monotonic_milliseconds() + 5000;
        while (got.size() < expected && monotonic_milliseconds() < limit) {
            // `chunk` must not exceed these 64 bytes. A returned value of 0 only means that
            // nothing has come yet, so the loop tries again until its bound.
            char bytes[64];
            const Stepped<int> n = ReadControlBytes(TestTransfer(), bytes, chunk);
            EXPECT_TRUE(n.ok());
            if (!n.ok()) {
                break;
            }
            got.append(bytes, static_cast<size_t>(n.value));
        }
        char extra;
        EXPECT_EQ(ReadControlBytes(TestTransfer(), &extra, 1).value, 0) << "nothing beyond what was sent";
        return got;
    }

    ConnectedControl connection;
    SOCKET control = 0;
    SOCKET peer = 0;
};

TEST_F(WaitsTest, pump_dispatches_one_message_of_any_window_per_call) {
    // This window shares the main window's class, so both write to the same list. The list does
    // not record the window, which is why wParam 1 and 2 tell the messages apart.
    HWND other =
        CreateWindow("StandInMain", "other", 0, 0, 0, 10, 10, nullptr, nullptr, appInstance, nullptr);
    PostMessage(other, UM_TEST, 1, 0);
    PostMessage(mainWindow, UM_TEST, 2, 0);
    PumpOneMessage(TestTransfer());
    ASSERT_EQ(seen_messages().size(), 1u);
    EXPECT_EQ(seen_messages()[0].wParam, 1u);
    PumpOneMessage(TestTransfer());
    ASSERT_EQ(seen_messages().size(), 2u);
    EXPECT_EQ(seen_messages()[1].wParam, 2u);
}

TEST_F(WaitsTest, pump_lets_the_progress_window_take_its_keys) {
    // Dispatched straight to the button, the key would stay a plain WM_KEYDOWN. It cancels only if
    // the pump offers it to the dialog first, which turns Escape into its Cancel command.
    open_run_in_window();
    ASSERT_NE(ProgressWindow(), nullptr);
    HWND button = GetDlgItem(ProgressWindow(), IDC_PROGRESS_BUTTON);
    PostMessage(button, WM_KEYDOWN, ESCAPE_KEY, 0);
    PumpOneMessage(TestTransfer());
    EXPECT_EQ(TestTransfer().cancelRequested, 1) << "Escape reached the dialog as its Cancel";
}

// The idle wait must not slow a reader that has bytes in hand, and must not spin when it has none.
TEST_F(WaitsTest, pump_waits_only_when_nothing_is_queued_or_buffered) {
    open_control_connection();
    peer_send(peer, "220 ready\r\n");
    char byte;
    // Reading one byte of the eleven brings the rest into the 64-byte block, so ten stay buffered
    // during the busy loop. A wait of even 1 ms per call would break its limit.
    ASSERT_TRUE(pump_until([&] { return ReadControlBytes(TestTransfer(), &byte, 1).value == 1; }));
    const uint64_t busyStart = monotonic_milliseconds();
    for (int i = 0; i < 1000; ++i) {
        PumpOneMessage(TestTransfer());
    }
    EXPECT_LT(monotonic_milliseconds() - busyStart, 1000u) << "no wait while received bytes wait to be read";
    // The ten buffered bytes must be gone before the idle part, or the pump would again have a
    // reason not to wait.
    while (ReadControlBytes(TestTransfer(), &byte, 1).value == 1) {
    }
    const uint64_t idleStart = monotonic_milliseconds();
    for (int i = 0; i < 20; ++i) {
        PumpOneMessage(TestTransfer());
    }
    EXPECT_GE(monotonic_milliseconds() - idleStart, 20u) << "a wait for input on every idle call";
}

struct FfCase {
    const char* name;
    int16_t runWorking;
    std::string sent;
    std::string delivered;
};

// While `pairedFf` is set, the second FF of each pair is dropped. Of three, the first two give one
// and the third stands alone, so two are delivered; four also give two.
TEST_F(WaitsTest, paired_ff_bytes_collapse_only_while_a_run_works_on_its_entries) {
    // Some literals are split after \xFF because a hex escape takes in every hex digit that
    // follows it, and B is one.
    const std::vector<FfCase> cases{
        {"three while open", 1, "\xFF\xFF\xFF", "\xFF\xFF"},
        {"four while open", 1, "\xFF\xFF\xFF\xFF", "\xFF\xFF"},
        {"single between others", 1,
         "A\xFF"
         "B\xFF",
         "A\xFF"
         "B\xFF"},
        {"pair in a reply", 1, "331 \xFF\xFFok\r\n", "331 \xFFok\r\n"},
        {"three while closed", 0, "\xFF\xFF\xFF", "\xFF\xFF\xFF"},
    };
    for (const FfCase& c : cases) {
        for (int chunk : {1, 64}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(chunk) + " per call");
            // With four FF bytes, a block of 3 ends inside the second pair, so the reader must
            // remember the first half across a refill; one byte per call asks the same across
            // calls.
            open_control_connection({.blockSize = 3});  // pairs split across refills of the block
            TestTransfer().pairedFf = c.runWorking != 0;
            peer_send(peer, c.sent);
            EXPECT_EQ(read_control(c.delivered.size(), chunk), c.delivered);
        }
    }
}

// Bytes sent before the close still arrive, so the loss may be reported only after all eight have
// been handed out. The lambda collects them until a call fails.
TEST_F(WaitsTest, reader_hands_out_what_came_then_reports_the_peer_closing) {
    open_control_connection();
    peer_send(peer, "220 hi\r\n");
    closesocket(peer);
    std::string got;
    char byte;
    Stepped<int> result;
    ASSERT_TRUE(pump_until([&] {
        result = ReadControlBytes(TestTransfer(), &byte, 1);
        if (result.ok() && result.value == 1) {
            got += byte;
        }
        return !result.ok();
    }));
    EXPECT_EQ(got, "220 hi\r\n");
    EXPECT_TRUE(result.result.connectionLost);
}

// No connection is opened here, so there is no block to read from. The call answers 0 and leaves
// the caller's byte untouched.
TEST_F(WaitsTest, reader_without_a_block_delivers_nothing) {
    char byte = 'x';
    EXPECT_EQ(ReadControlBytes(TestTransfer(), &byte, 1).value, 0);
    EXPECT_EQ(byte, 'x');
}

// The peer reads a little on every timer tick, so our sends block and resume many times over.
TEST_F(WaitsTest, send_all_resumes_after_would_block_with_bytes_in_order) {
    open_control_connection({.smallBuffers = true});
    std::string arrived;
    // This runs inside the dispatching that SendAll does while it waits. On a single thread
    // nothing else can empty the peer's buffer, so without it the send would never find room
    // again.
    message_hook() = [&](UINT message, WPARAM, LPARAM) {
        if (message == WM_TIMER) {
            peer_drain(peer, arrived);
        }
    };
    SetTimer(mainWindow, 7, 1, nullptr);
    int blocked = 0;
    // The spy passes each call through and counts those that would block. The error code is read
    // at once, before another socket call can replace it.
    SocketSpy::send = [&](SOCKET s, const char* buffer, int length) {
        const int sent = SocketSpy::realSend(s, buffer, length, 0);
        blocked += sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK ? 1 : 0;
        return sent;
    };
    const std::string data = pattern(256 * 1024);
    EXPECT_TRUE(SendAll(TestTransfer(), data.data(), static_cast<int>(data.size()), 0).ok());
    KillTimer(mainWindow, 7);
    EXPECT_GT(blocked, 0) << "the peer's buffer filled up";
    // The system reports FD_WRITE once for a new connection and again only after a send would have
    // blocked, so a count of 1 would not prove that a send was resumed.
    EXPECT_GT(count_seen(UM_CTRL_EVENT, FD_WRITE), 1u) << "FD_WRITE brought the send back";
    // SendAll is done when the system has taken the last byte, not when the peer has read it, so
    // the remainder is drained here.
    ASSERT_TRUE(pump_until([&] {
        peer_drain(peer, arrived);
        return arrived.size() >= data.size();
    }));
    // Compared as a bool, so a failure does not print two strings of 256 KiB.
    EXPECT_TRUE(arrived == data) << "bytes arrived in order, none twice";
}

TEST_F(WaitsTest, send_all_returns_on_cancel_while_waiting_for_room) {
    open_control_connection();
    TestTransfer().controlWritable = false;  // an earlier send blocked
    message_hook() = [](UINT message, WPARAM, LPARAM) {
        if (message == UM_TEST) {
            TestTransfer().cancelRequested = 1;
        }
    };
    // Posted before the call, so the cancel is requested only once SendAll dispatches messages
    // while waiting. Nothing may have reached the peer by then.
    PostMessage(mainWindow, UM_TEST, 0, 0);
    EXPECT_EQ(SendAll(TestTransfer(), "USER x\r\n", 8, 0).outcome.kind, Outcome::cancelled);
    std::string arrived;
    peer_drain(peer, arrived);
    EXPECT_EQ(arrived, "");
}

// The phase decides, not the socket, which is still open here: once the transfer has ended,
// SendAll reports success and sends nothing.
TEST_F(WaitsTest, send_all_sends_nothing_without_a_connection) {
    open_control_connection();
    SetPhase(TestTransfer(), Phase::ended);
    EXPECT_TRUE(SendAll(TestTransfer(), "QUIT\r\n", 6, 0).ok());
    std::string arrived;
    peer_drain(peer, arrived);
    EXPECT_EQ(arrived, "");
}

TEST_F(WaitsTest, send_all_reports_a_reset_connection_as_lost) {
    open_control_connection();
    closesocket(peer);
    const std::string line = pattern(1000);
    StepResult result;
    // The first send may still be taken; the peer's reset answers it.
    ASSERT_TRUE(pump_until([&] {
        result = SendAll(TestTransfer(), line.data(), static_cast<int>(line.size()), 0);
        return !result.ok();
    }));
    EXPECT_TRUE(result.connectionLost);
}

TEST_F(WaitsTest, timed_wait_returns_after_its_time_with_other_messages_dispatched) {
    // The phase must not be `ended`, or the wait would stop early, as the next test shows.
    SetPhase(TestTransfer(), Phase::login);  // the pause of a login script, within a transfer
    PostMessage(mainWindow, UM_TEST, 0, 0);
    SetTimer(mainWindow, 17, 5, nullptr);  // another timer of the same window does not end the wait
    const uint64_t start = monotonic_milliseconds();
    TimedWait(TestTransfer(), mainWindow, 60);
    EXPECT_GE(monotonic_milliseconds() - start, 60u);
    size_t posted = 0;
    size_t otherTicks = 0;
    for (const SeenMessage& seen : seen_messages()) {
        posted += seen.message == UM_TEST ? 1 : 0;
        otherTicks += seen.message == WM_TIMER && seen.wParam == 17 ? 1 : 0;
        // A dispatched tick would land in the recorded messages, so the wait has to take the tick
        // of its timer 18 out of the queue itself.
        EXPECT_FALSE(seen.message == WM_TIMER && seen.wParam == 18)
            << "the wait's own tick is not dispatched";
    }
    EXPECT_EQ(posted, 1u);
    EXPECT_GT(otherTicks, 0u);
    // KillTimer fails for a timer that does not exist, which shows that the wait stopped its own.
    EXPECT_FALSE(KillTimer(mainWindow, 18)) << "timer 18 is stopped";
}

TEST_F(WaitsTest, timed_wait_ends_when_the_transfer_ends_meanwhile) {
    SetPhase(TestTransfer(), Phase::login);
    message_hook() = [](UINT message, WPARAM, LPARAM) {
        if (message == UM_TEST) {
            SetPhase(TestTransfer(), Phase::ended);  // as CloseTransferSockets, which also kills timer 18
            KillTimer(mainWindow, 18);
        }
    };
    PostMessage(mainWindow, UM_TEST, 0, 0);
    // With its timer killed by the hook, the wait has no tick left to end it. It must notice the
    // changed phase after dispatching the message, or the test would hang.
    TimedWait(TestTransfer(), mainWindow, 60000);
    EXPECT_FALSE(KillTimer(mainWindow, 18));
}

}  // namespace
