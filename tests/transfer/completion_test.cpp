// The end of a download as the notifications of its data socket bring it, on a loopback pair.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry/transfer_phase.h"
#include "net/socket_api.h"
#include "platform/core/text_access.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/loopback_connection.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "tests/support/transfer_builder.h"
#include "transfer/run_commands.h"

namespace {

class CompletionTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        write_file(folder.path("urlr.txt"),
                   MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", "http://h/u.bin\r\n"));
        ASSERT_NE(start(), nullptr);
        connect_pair();
        open_run_in_window();
        TransferBuilder()
            .entry(0)
            .protocol(PROTOCOL_HTTP)
            .connected_on(ours)
            .local_file(native_to_dos(folder.path("u.bin")));
        write_file(folder.path("u.bin"), "");
        socketApi.WSAAsyncSelect(ours, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE);
    }

    // `peer` is 0 when the test has already closed it, which keeps the same handle from being
    // closed twice.
    void TearDown() override {
        if (peer) {
            closesocket(peer);
        }
        AppFixture::TearDown();
    }

    void connect_pair() {
        ours = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Starting from SOCKET_ERROR makes the check below fail as well if the callback is never
        // called.
        int connected = SOCKET_ERROR;
        peer = connect_on_loopback(
            [&](const sockaddr* target, int length) { connected = ws_connect(ours, target, length); });
        ASSERT_EQ(connected, 0);
        ASSERT_NE(peer, INVALID_SOCKET);
    }

    void send_and_close(const std::string& bytes) {
        ws_send(peer, bytes.data(), static_cast<int>(bytes.size()), 0);
        ASSERT_TRUE(
            pump_until([&] { return TestTransfer().bytePosition == static_cast<int32_t>(bytes.size()); }));
        closesocket(peer);
        peer = 0;
        ASSERT_TRUE(pump_until([] { return !ControlConnected(TestTransfer()); }));
    }

    SOCKET ours = 0;
    SOCKET peer = 0;
};

TEST_F(CompletionTest, a_download_of_unknown_size_read_to_its_end_is_complete) {
    send_and_close("abc");
    EXPECT_EQ(read_file(folder.path("u.bin")), "abc");
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(dialog_item_text(ProgressWindow(), IDC_PROGRESS_STATUS), "Done");
    EXPECT_EQ(RunIsWorking(), 0);
    EXPECT_EQ(headless::beep_count(), 2) << "the end of a transfer and the end of the run";
    EXPECT_NE(read_file(folder.path("logr.txt")).find("http://h/u.bin"), std::string::npos);
}

TEST_F(CompletionTest, a_download_that_stops_short_of_its_size_is_lost_with_its_percentage) {
    TestTransfer().fileSize = 10;
    send_and_close("abc");
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 1);
    QueueLineFields fields;
    SplitQueueLine(list_box_text(queueList, 0), fields);
    EXPECT_EQ(fields.status, "Lost_Connection_(030%)");
    EXPECT_EQ(read_file(folder.path("u.bin")), "abc") << "what arrived stays for a resume";
    EXPECT_EQ(read_file(folder.path("logr.txt")), "");
}

TEST_F(CompletionTest, a_fast_download_hands_the_queue_back_after_each_mebibyte) {
    const std::string bytes(1536 * 1024, 'q');
    int sent = 0;
    while (sent < static_cast<int>(bytes.size())) {
        const int n = ws_send(peer, bytes.data() + sent, static_cast<int>(bytes.size()) - sent, 0);
        ASSERT_GT(n, 0);
        sent += n;
    }
    MSG msg;
    ASSERT_TRUE(pump_until(
        [&] { return PeekMessage(&msg, nullptr, UM_DATA_RECV, UM_DATA_RECV, PM_NOREMOVE); }, 5000));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, UM_DATA_RECV, UM_DATA_RECV, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_LE(TestTransfer().bytePosition, 1024 * 1024) << "one notification moved at most a mebibyte";
    closesocket(peer);
    peer = 0;
    ASSERT_TRUE(pump_until([] { return !ControlConnected(TestTransfer()); }));
    EXPECT_EQ(read_file(folder.path("u.bin")), bytes);
}

// The walk must not go on from a list that no longer matches its file: it would take the wrong
// entries. So the run stops, the entry stays in both, and nothing is logged for it.
TEST_F(CompletionTest, a_record_that_cannot_be_removed_stops_the_run_with_list_and_file_in_step) {
    const std::string second =
        MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", "http://h/v.bin\r\n");
    write_file(folder.path("urlr.txt"), read_file(folder.path("urlr.txt")) + second);
    SendMessage(queueList, LB_ADDSTRING, 0,
                reinterpret_cast<LPARAM>("03/07/97 14:05\tAwaiting_command\thttp://h/v.bin"));
    // The record of finished entries cannot be written where a folder has its name.
    std::filesystem::create_directory(folder.path("urlr.don"));
    send_and_close("abc");
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);
    EXPECT_NE(read_file(folder.path("urlr.txt")).find("http://h/u.bin"), std::string::npos);
    EXPECT_EQ(read_file(folder.path("logr.txt")), "");
    ASSERT_FALSE(headless::message_boxes().empty());
    EXPECT_EQ(headless::message_boxes().back().text, "File open error");
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, mainWindow, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "no next entry";
    EXPECT_EQ(ProgressWindow(), nullptr) << "the run has ended";
}

}  // namespace
