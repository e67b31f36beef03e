// From the walk to a connection: lookups, connects, failures and repeat passes, on loopback.
#include <gtest/gtest.h>

#include "platform/core/text_access.h"
#include "platform/winsock/winsock.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

// A port on 127.0.0.1 that nobody listens on: bound, then closed again.
int closed_port() {
    // Binding to port 0 lets the system choose a free port. Once the socket is closed, a connect
    // to that port on loopback is refused at once instead of running into a timeout.
    SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ws_htonl(INADDR_LOOPBACK);
    ws_bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ws_getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    return ws_ntohs(address.sin_port);
}

// The tests start a run with CMD_RECEIVE and then either step through it with dispatch_next(), to
// look at the state between two messages, or let it finish with run_until_closed(). The final
// status is read from the list box line.
class ConnectionTest : public AppFixture {
  protected:
    std::string status_of(int i) {
        QueueLineFields fields;
        SplitQueueLine(list_box_text(queueList, i), fields);
        return fields.status;
    }

    std::string progress_status() { return dialog_item_text(ProgressWindow(), IDC_PROGRESS_STATUS); }

    // Dispatches messages up to and including the next one of the given kind.
    bool dispatch_next(UINT message) {
        // Messages of other kinds are dispatched on the way, in queue order. The kind is compared
        // after the dispatch, so the handler of the awaited message has already run when this
        // returns true. False means that ten seconds passed without it.
        bool seen = false;
        const uint64_t limit = monotonic_milliseconds() + 10000;
        MSG msg;
        while (!seen && monotonic_milliseconds() < limit) {
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
                seen = msg.message == message;
            } else {
                // The queue is empty, so this waits for input in short steps, which lets the time
                // limit be checked again.
                wait_for_input(50);
            }
        }
        return seen;
    }
};

TEST_F(ConnectionTest, refused_connect_marks_connect_failed_and_ends_the_run) {
    write_receive_list({"http://127.0.0.1:" + std::to_string(closed_port()) + "/x"});
    ASSERT_NE(start(), nullptr);
    headless::record_texts(true);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_NE(ProgressWindow(), nullptr);
    EXPECT_EQ(TestTransfer().lookupTask, 0) << "a dotted address needs no lookup";
    ASSERT_TRUE(dispatch_next(UM_CTRL_EVENT));
    EXPECT_EQ(headless::texts_of(GetDlgItem(ProgressWindow(), IDC_PROGRESS_STATUS)),
              (std::vector<std::string>{"Waiting...", "Connecting..", "Connecting", "Failed to connect"}))
        << "no \"Resolving address..\" for a dotted address";
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(status_of(0), "Connect_Failed");
    EXPECT_TRUE(IsWindowEnabled(modeList));
    EXPECT_EQ(TestTransfer().controlSocket, 0u);
}

TEST_F(ConnectionTest, unknown_host_marks_no_such_site) {
    winsock_set_test_resolver({});
    write_receive_list(
        {"http://nowhere.invalid/x", "ftp://127.0.0.1:" + std::to_string(closed_port()) + "/y"});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    EXPECT_NE(TestTransfer().lookupTask, 0);
    EXPECT_EQ(progress_status(), "Resolving address..");
    ASSERT_TRUE(dispatch_next(UM_HOST_FOUND));
    EXPECT_EQ(progress_status(), "Unknown site");
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(status_of(0), "No_such_site");
    EXPECT_EQ(status_of(1), "Connect_Failed") << "the walk went on after the unknown site";
}

TEST_F(ConnectionTest, a_name_is_looked_up_through_the_resolver) {
    const int port = closed_port();
    winsock_set_test_resolver({{"files.example", {INADDR_LOOPBACK}}});
    write_receive_list({"http://files.example:" + std::to_string(port) + "/x"});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(dispatch_next(UM_HOST_FOUND));
    EXPECT_EQ(TestTransfer().lookupTask, 0);
    EXPECT_NE(TestTransfer().controlSocket, 0u) << "connecting to the looked-up address";
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(status_of(0), "Connect_Failed");
}

TEST_F(ConnectionTest, a_host_entry_too_big_for_the_block_is_looked_up_again_with_the_size_asked) {
    winsock_set_test_resolver({{"big.example", {INADDR_LOOPBACK}}});
    write_receive_list({"http://big.example:" + std::to_string(closed_port()) + "/x"});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    const uint16_t firstTask = TestTransfer().lookupTask;
    ASSERT_NE(firstTask, 0);
    EXPECT_EQ(TestTransfer().hostEntrySize, 1024u);
    // The answer a library gives when the entry does not fit: the length it needs.
    SendMessage(mainWindow, UM_HOST_FOUND, firstTask, WSAMAKEASYNCREPLY(1500, WSAENOBUFS));
    EXPECT_NE(TestTransfer().lookupTask, 0);
    EXPECT_NE(TestTransfer().lookupTask, firstTask);
    EXPECT_EQ(TestTransfer().hostEntrySize, 1500u);
    EXPECT_EQ(progress_status(), "Resolving address..");
    ASSERT_TRUE(dispatch_next(UM_CTRL_EVENT)) << "the first answer was dropped, the second one connected";
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(status_of(0), "Connect_Failed");
}

// CycleDownload counts the passes after the first, so a value of 2 gives 1 + 2 = 3 connections.
// The 404 keeps the entry in the list as failed, which leaves it there for each repeat pass.
TEST_F(ConnectionTest, repeat_passes_try_a_failing_entry_again) {
    CannedHttpServer server("HTTP/1.0 404 Not Found\r\n\r\n");
    ASSERT_NE(server.port(), 0);
    write_profile("[Quorbel]\nCycleDownload=2\n");
    write_receive_list({server.url("/x")});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(server.connections(), 3) << "the first pass and two repeat passes";
    EXPECT_EQ(status_of(0), "No_such_file");
}

TEST_F(ConnectionTest, cancel_during_the_lookup_ends_the_run_and_a_late_answer_is_ignored) {
    winsock_set_test_resolver({{"slow.example", {INADDR_LOOPBACK}}});
    write_receive_list({"http://slow.example/x"});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    const uint16_t task = TestTransfer().lookupTask;
    ASSERT_NE(task, 0);
    SendMessage(ProgressWindow(), WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(status_of(0), "User_Cancelled_(000%)");
    EXPECT_EQ(TestTransfer().lookupTask, 0);
    SendMessage(mainWindow, UM_HOST_FOUND, task, 0);
    EXPECT_EQ(TestTransfer().controlSocket, 0u) << "no connect after the run ended";
    EXPECT_EQ(status_of(0), "User_Cancelled_(000%)");
}

}  // namespace
