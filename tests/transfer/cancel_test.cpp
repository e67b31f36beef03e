// Cancel against a connection that is still coming up: the entry keeps "User_Cancelled" and the
// partial file survives, whatever notification of the dead connection follows.
#include <gtest/gtest.h>

#include "entry/transfer_phase.h"
#include "platform/core/text_access.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

class CancelTest : public AppFixture {
  protected:
    // The listener stays open for the whole test, since closing it earlier could reset the
    // connection waiting in its backlog. Zero means that silent_port() never ran.
    void TearDown() override {
        if (listener) {
            closesocket(listener);
        }
        AppFixture::TearDown();
    }

    // A server that takes connections in its backlog and never answers.
    int silent_port() {
        // The port in `address` stays 0 for the bind, so the system picks a free one, and
        // ws_getsockname reads back which one it was. Nothing ever accepts: the system completes
        // the connection from the backlog, so the client sees a successful connect and then
        // silence.
        listener = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
        ws_bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ws_listen(listener, 4);
        int length = sizeof address;
        ws_getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        return ws_ntohs(address.sin_port);
    }

    std::string status_of(int i) {
        QueueLineFields fields;
        SplitQueueLine(list_box_text(queueList, i), fields);
        return fields.status;
    }

    // Starts the run and waits until the connect's FD_CONNECT is queued, not yet handled.
    void start_and_wait_for_the_connect() {
        write_profile("[Quorbel]\nDOWNLOAD=" + programDirectory() + "\n");
        // These 500 bytes stand for an earlier partial download. The tests compare the size
        // afterwards, so a file that was deleted or truncated shows up as a size other than 500.
        write_file(folder.path("f.bin"), std::string(500, 'p'));
        write_receive_list({"http://127.0.0.1:" + std::to_string(silent_port()) + "/f.bin"});
        ASSERT_NE(start(), nullptr);
        SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
        MSG msg;
        const uint64_t limit = monotonic_milliseconds() + 5000;
        // PM_NOREMOVE only looks, and the filter covers UM_CTRL_EVENT alone, so the notification
        // is still in the queue when this returns. The tests depend on that order: Cancel is
        // handled first, the connect after it.
        while (!PeekMessage(&msg, nullptr, UM_CTRL_EVENT, UM_CTRL_EVENT, PM_NOREMOVE) &&
               monotonic_milliseconds() < limit) {
            wait_for_input(20);
        }
        // The loop also ends when the five seconds are over, so this tells a queued notification
        // from a timeout.
        ASSERT_TRUE(PeekMessage(&msg, nullptr, UM_CTRL_EVENT, UM_CTRL_EVENT, PM_NOREMOVE));
    }

    SOCKET listener = 0;
};

// SendMessage calls the window procedure directly and so overtakes the posted connect
// notification, which is handled only by the pumping that follows. No byte has arrived, hence 000%
// in the status.
TEST_F(CancelTest, cancel_pressed_while_the_connect_completes_keeps_user_cancelled_and_the_file) {
    start_and_wait_for_the_connect();
    SendMessage(ProgressWindow(), WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run_until_closed());
    pump();
    EXPECT_EQ(status_of(0), "User_Cancelled_(000%)");
    EXPECT_EQ(read_file(folder.path("f.bin")).size(), 500u);
}

TEST_F(CancelTest, a_connect_reported_after_the_cancelled_run_changes_nothing) {
    start_and_wait_for_the_connect();
    SendMessage(ProgressWindow(), WM_COMMAND, IDCANCEL, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, UM_TRANSFER_DONE, UM_TRANSFER_DONE, PM_REMOVE));
    DispatchMessage(&msg);
    ASSERT_EQ(ProgressWindow(), nullptr);
    pump();
    EXPECT_EQ(status_of(0), "User_Cancelled_(000%)");
    EXPECT_FALSE(ControlConnected(TestTransfer()));
    EXPECT_EQ(read_file(folder.path("f.bin")).size(), 500u);
    EXPECT_EQ(read_file(folder.path("Temp.txt")), "") << "no request went out";
}

}  // namespace
