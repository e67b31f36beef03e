// The data pumps on loopback: the download into the local file, the upload from it.
#include "net/data_pumps.h"
#include "transfer/run_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "entry/transfer_phase.h"
#include "entry/transfer_progress.h"
#include "net/connection.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "tests/net/loopback_fixture.h"
#include "tests/support/connected_control.h"
#include "tests/support/progress_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"
#include "tests/support/transfer_builder.h"
#include "transfer/pump_completion.h"

namespace {

class DataPumpsTest : public LoopbackTest {
  protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        settings = Settings{};
        TestTransfer().pump.buffer->fillCount = 0;
        TestTransfer().protocol = PROTOCOL_FTP;
    }

    void TearDown() override {
        CloseRun();
        TestTransfer().pump.buffer->fillCount = 0;
        settings = Settings{};
        LoopbackTest::TearDown();
    }

    // The data connection of a running transfer: ours in dataSocket, the peer blocking.
    void connect_data(bool smallBuffers = false) {
        connect_pair(&data, &peer, smallBuffers);
        TestTransfer().dataSocket = data;
        SetPhase(TestTransfer(), Phase::login);
    }

    // A download as the target step leaves it: the local file prepared, the socket selected.
    void open_download(const std::string& existing = "") {
        write_file(local(), existing);
        TestTransfer().localPath = native_to_dos(local());
        connect_data();
        ASSERT_EQ(socketApi.WSAAsyncSelect(data, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE), 0);
    }

    // An upload of `contents` as the entry "file.bin" of this folder, armed by StartSend. Over FTP
    // the control connection holds the server's 226 for the end.
    void open_upload(const std::string& contents, bool smallBuffers = false) {
        if (TestTransfer().protocol == PROTOCOL_FTP) {
            control.open(TestTransfer(), mainWindow);
            peer_send(control.peer, "226 Transfer complete.\r\n");
        }
        write_file(local(), contents);
        TestTransfer().localDirectory = native_to_dos(folder.path()) + "\\";
        TestTransfer().url.path = "/incoming/file.bin";
        TestTransfer().url.writtenPath = TestTransfer().url.path;
        connect_data(smallBuffers);
        ASSERT_EQ(StartSend(TestTransfer()), 0);
    }

    std::string local() const { return folder.path("file.bin"); }

    ConnectedControl control;

    std::string status_text() {
        char text[64] = {};
        GetDlgItemText(ProgressWindow(), IDC_PROGRESS_STATUS, text, sizeof text);
        return text;
    }

    // Everything the peer reads until our end closes.
    std::string peer_read_to_end() {
        std::string got;
        char chunk[8192];
        int n;
        while ((n = ws_recv(peer, chunk, sizeof chunk, 0)) > 0) {
            got.append(chunk, static_cast<size_t>(n));
        }
        EXPECT_EQ(n, 0) << "our end closed the connection";
        return got;
    }

    // recv hands out `body` at most `piece` bytes at a time, then reports the end of the data: more
    // arrives than the socket buffers could hold, and never runs dry.
    void serve_through_recv(const std::string& body, int piece,
                            std::vector<int32_t>* positionAtRecv = nullptr) {
        served = 0;
        SocketSpy::recv = [this, body, piece, positionAtRecv](SOCKET, char* buffer, int length) {
            if (positionAtRecv) {
                positionAtRecv->push_back(TestTransfer().bytePosition);
            }
            const int count =
                static_cast<int>(std::min<size_t>(std::min(length, piece), body.size() - served));
            std::copy_n(body.data() + served, count, buffer);
            served += static_cast<size_t>(count);
            return count;
        };
    }

    // Whether this process holds the local file open.
    bool local_file_open() const {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ignored;
            if (std::filesystem::read_symlink(entry.path(), ignored) == local()) {
                return true;
            }
        }
        return false;
    }

    std::string progress_text(int id) {
        char text[64] = {};
        GetDlgItemText(ProgressWindow(), id, text, sizeof text);
        return text;
    }

    TempFolder folder;
    SOCKET data = 0;
    SOCKET peer = 0;
    size_t served = 0;
};

TEST_F(DataPumpsTest, body_bytes_left_by_the_header_reader_are_written_first) {
    open_download();
    const std::string leftover = "first body bytes|";
    std::copy(leftover.begin(), leftover.end(), TestTransfer().pump.buffer->bytes);
    TestTransfer().pump.buffer->fillCount = static_cast<uint16_t>(leftover.size());
    peer_send(peer, "the rest");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::done);
    EXPECT_EQ(read_file(local()), "first body bytes|the rest");
    EXPECT_EQ(TestTransfer().bytePosition, 25);
    EXPECT_EQ(TestTransfer().dataSocket, 0u) << "the data connection is closed";
    EXPECT_TRUE(ControlConnected(TestTransfer()))
        << "an FTP download's control connection awaits the final reply";
}

// Pieces of 1000 bytes; the file must still see whole blocks.
TEST_F(DataPumpsTest, two_blocks_in_small_pieces_are_written_as_two_full_blocks) {
    open_download();
    std::vector<int32_t> positionAtRecv;
    const int32_t block = static_cast<int32_t>(DATA_BUFFER_SIZE);
    const std::string body = pattern(2 * DATA_BUFFER_SIZE);
    serve_through_recv(body, 1000, &positionAtRecv);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::done);
    EXPECT_TRUE(read_file(local()) == body);
    EXPECT_EQ(TestTransfer().bytePosition, 2 * block);
    EXPECT_EQ(std::set<int32_t>(positionAtRecv.begin(), positionAtRecv.end()),
              (std::set<int32_t>{0, block, 2 * block}))
        << "the file grew by whole blocks only, and the end wrote nothing more";
}

// Kept open from the first block on, and closed by every end of the transfer.
TEST_F(DataPumpsTest, the_local_file_stays_open_until_the_transfer_ends) {
    open_download();
    EXPECT_FALSE(local_file_open());
    peer_send(peer, "first");
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::wait);
    EXPECT_TRUE(local_file_open());
    peer_send(peer, "+second");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::done);
    EXPECT_FALSE(local_file_open()) << "done";
    EXPECT_EQ(read_file(local()), "first+second");

    TestTransfer().bytePosition = 0;  // as the completion leaves it
    open_download();
    peer_send(peer, "part");
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::wait);
    TestTransfer().cancelRequested = 1;
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::failed);
    CloseTransferSockets(TestTransfer());  // as the completion does after a failure or Cancel
    EXPECT_FALSE(local_file_open()) << "cancelled";
    EXPECT_EQ(read_file(local()), "part") << "what arrived is on disk";
}

// The figures are painted at most every 100 ms while the data flow, and always at the end.
TEST_F(DataPumpsTest, progress_figures_follow_at_most_ten_times_a_second_and_at_the_end) {
    DWORD ticks = 700000;
    set_test_clock([&] { return ticks; }, {});
    open_run_in_window();
    UpdateProgress(TestTransfer(), MODE_RECEIVE);
    open_download();
    peer_send(peer, pattern(100));
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::wait);
    EXPECT_EQ(progress_text(IDC_PROGRESS_BYTE_COUNT), "0") << "painted less than 100 ms ago";
    ticks += PROGRESS_UPDATE_INTERVAL;
    peer_send(peer, pattern(50));
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::wait);
    EXPECT_EQ(progress_text(IDC_PROGRESS_BYTE_COUNT), "150");
    peer_send(peer, pattern(25));
    closesocket(peer);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::done);
    EXPECT_EQ(progress_text(IDC_PROGRESS_BYTE_COUNT), "175") << "the end is always shown";
    clear_test_clock();
}

TEST_F(DataPumpsTest, resumed_download_writes_at_the_resume_offset) {
    open_download("ABCDxxxx");  // bytes beyond the offset are not the file's: they are overwritten
    TestTransfer().bytePosition = 4;
    peer_send(peer, "EFGHIJ");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::done);
    EXPECT_EQ(read_file(local()), "ABCDEFGHIJ");
    EXPECT_EQ(TestTransfer().bytePosition, 10);
}

TEST_F(DataPumpsTest, a_socket_with_nothing_more_for_now_gets_its_bytes_written_and_waits) {
    open_download();
    peer_send(peer, pattern(100));
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::wait);
    EXPECT_EQ(read_file(local()).size(), 100u);
    EXPECT_EQ(TestTransfer().pump.buffer->fillCount, 0);
    EXPECT_EQ(TestTransfer().bytePosition, 100);
    EXPECT_NE(TestTransfer().dataSocket, 0u) << "still open for the next FD_READ";
    peer_send(peer, "tail");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::done);
    EXPECT_EQ(read_file(local()), pattern(100) + "tail");
}

TEST_F(DataPumpsTest, cancel_is_seen_before_anything_is_read) {
    open_download();
    peer_send(peer, "data");
    TestTransfer().cancelRequested = 1;
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::failed);
    EXPECT_EQ(read_file(local()), "");
    EXPECT_EQ(TestTransfer().pump.buffer->fillCount, 0);
}

TEST_F(DataPumpsTest, a_data_socket_that_is_gone_is_reported_as_such) {
    open_download();
    socketApi.closesocket(data);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::socketGone);
}

// Whether a download that broke off is whole depends on its length: the completion decides.
TEST_F(DataPumpsTest, a_reset_connection_is_reported_as_cut_off) {
    open_download();
    // A peer that closes with unread data resets the connection.
    ASSERT_EQ(socketApi.send(data, "unread", 6, 0), 6);
    closesocket(peer);
    PumpResult result = Pump::wait;
    ASSERT_TRUE(pump_until([&] { return (result = ReceiveData(TestTransfer())) != Pump::wait; }));
    EXPECT_EQ(result, Pump::cut);
}

TEST_F(DataPumpsTest, a_local_file_that_cannot_be_opened_fails_with_file_write_error) {
    // The download folder is read-only, so the target step could not create the file.
    const std::string readOnly = folder.path("ro");
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    connect_data();
    TestTransfer().localPath = native_to_dos(readOnly + "/file.bin");
    open_run_in_window();
    peer_send(peer, "data");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::failed);
    EXPECT_EQ(status_text(), "File write error");
    EXPECT_EQ(TestTransfer().bytePosition, 0);
    EXPECT_FALSE(FileExists((readOnly + "/file.bin").c_str()));
}

// A file-size limit of one block stands in for a full disk: the second block cannot be written.
TEST_F(DataPumpsTest, a_write_that_fails_midway_keeps_the_blocks_written_and_fails) {
    open_download();
    open_run_in_window();
    const std::string body = pattern(2 * DATA_BUFFER_SIZE);
    serve_through_recv(body, static_cast<int>(DATA_BUFFER_SIZE));
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit oneBlock = previous;
    oneBlock.rlim_cur = DATA_BUFFER_SIZE;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oneBlock), 0);
    const PumpResult result = ReceiveData(TestTransfer());
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, Pump::failed);
    EXPECT_EQ(status_text(), "File write error");
    EXPECT_EQ(TestTransfer().bytePosition, static_cast<int32_t>(DATA_BUFFER_SIZE));
    EXPECT_TRUE(read_file(local()) == body.substr(0, DATA_BUFFER_SIZE));
}

TEST_F(DataPumpsTest, an_armed_download_takes_the_first_bytes_when_they_arrive) {
    write_file(local(), "");
    TestTransfer().localPath = native_to_dos(local());
    connect_data();
    ASSERT_EQ(StartReceive(TestTransfer()), 0);  // nothing has arrived yet, so nothing is completed
    EXPECT_EQ(read_file(local()), "");
    peer_send(peer, "first");
    ASSERT_TRUE(pump_until([] { return count_seen(UM_DATA_RECV, FD_READ) == 1; }));
    EXPECT_EQ(ReceiveData(TestTransfer()), Pump::wait);  // as the main window does on the notification
    EXPECT_EQ(read_file(local()), "first");
}

TEST_F(DataPumpsTest, start_send_names_the_file_shows_its_size_and_arms_fd_write) {
    open_run_in_window();
    open_upload(pattern(1500));
    char text[64] = {};
    GetDlgItemText(ProgressWindow(), IDC_PROGRESS_FILE_SIZE, text, sizeof text);
    EXPECT_STREQ(text, "1500");
    GetDlgItemText(ProgressWindow(), IDC_PROGRESS_FILE_NAME, text, sizeof text);
    EXPECT_STREQ(text, "file.bin");
    EXPECT_TRUE(pump_until([] { return count_seen(UM_DATA_SEND, FD_WRITE) == 1; }));
}

// The rest goes from the block in memory: a file changed meanwhile does not reach the server.
TEST_F(DataPumpsTest, a_block_sent_in_part_goes_on_from_its_first_byte_not_sent) {
    const std::string contents = pattern(1500);
    open_upload(contents);
    struct Call {
        int length;
        char first;
    };
    std::vector<Call> calls;
    SocketSpy::send = [&](SOCKET s, const char* buffer, int length) {
        calls.push_back(Call{length, buffer[0]});
        if (calls.size() == 1) {
            write_file(local(), std::string(1500, 'Z'));
        }
        return SocketSpy::realSend(s, buffer, calls.size() == 1 ? 300 : length, 0);
    };
    EXPECT_EQ(SendFile(TestTransfer()).pump, Pump::done);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].length, 1500);
    EXPECT_EQ(calls[1].length, 1200);
    EXPECT_EQ(calls[1].first, contents[300]);
    EXPECT_EQ(TestTransfer().bytePosition, 1500);
    EXPECT_TRUE(peer_read_to_end() == contents);
}

// Bytes handed to the socket are not yet the server's: the figures count what it has taken.
TEST_F(DataPumpsTest, upload_figures_follow_what_the_server_has_taken) {
    const std::string contents = pattern(4 * 1024 * 1024);
    open_upload(contents, true);
    int64_t handed = 0;
    SocketSpy::send = [&](SOCKET s, const char* buffer, int length) {
        const int sent = SocketSpy::realSend(s, buffer, length, 0);
        handed += sent > 0 ? sent : 0;
        return sent;
    };
    ASSERT_EQ(SendData(TestTransfer()), Pump::wait);
    EXPECT_GT(handed, 0);
    EXPECT_LT(TestTransfer().bytePosition, handed) << "the peer has read nothing yet";
    make_non_blocking(peer);
    std::string arrived;
    PumpResult result = Pump::wait;
    ASSERT_TRUE(pump_until([&] {
        peer_drain(peer, arrived);
        return result != Pump::wait || (result = SendData(TestTransfer())) != Pump::wait;
    }));
    EXPECT_EQ(result, Pump::sent);
    EXPECT_EQ(TestTransfer().bytePosition, static_cast<int32_t>(contents.size()));
}

TEST_F(DataPumpsTest, an_empty_file_sends_nothing_and_ends_at_once) {
    open_upload("");
    int sends = 0;
    SocketSpy::send = [&](SOCKET s, const char* buffer, int length) {
        ++sends;
        return SocketSpy::realSend(s, buffer, length, 0);
    };
    EXPECT_EQ(SendFile(TestTransfer()).pump, Pump::done);
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(TestTransfer().dataSocket, 0u);
    EXPECT_EQ(peer_read_to_end(), "");
}

// The peer reads only between notifications, so the upload stops and resumes many times.
TEST_F(DataPumpsTest, an_upload_larger_than_the_socket_buffers_resumes_on_each_fd_write) {
    const std::string contents = pattern(512 * 1024);
    open_upload(contents, true);
    make_non_blocking(peer);
    std::string arrived;
    int waits = 0;
    PumpResult result;
    while ((result = SendFile(TestTransfer()).pump) == Pump::wait && waits < 10000) {
        ++waits;
        const size_t before = count_seen(UM_DATA_SEND, FD_WRITE);
        ASSERT_TRUE(pump_until([&] {
            peer_drain(peer, arrived);
            return count_seen(UM_DATA_SEND, FD_WRITE) > before;
        }));
    }
    EXPECT_EQ(result, Pump::done);
    EXPECT_GT(waits, 0);
    ASSERT_TRUE(pump_until([&] {
        peer_drain(peer, arrived);
        return arrived.size() >= contents.size();
    }));
    EXPECT_TRUE(arrived == contents) << "in order, nothing twice";
}

TEST_F(DataPumpsTest, a_local_file_gone_before_sending_fails_with_file_open_error) {
    open_run_in_window();
    open_upload("data");
    ASSERT_TRUE(RemoveFile(local().c_str()));
    EXPECT_EQ(SendFile(TestTransfer()).pump, Pump::failed);
    EXPECT_EQ(status_text(), "File open error");
}

// The server's answer is already waiting when the last byte goes out, as the reader finds it.
TEST_F(DataPumpsTest, an_http_upload_counts_as_sent_only_when_the_server_accepts_it) {
    const struct {
        const char* answer;
        Pump result;
    } cases[] = {
        {"HTTP/1.0 201 Created\r\n\r\n", Pump::done},
        {"HTTP/1.0 500 Server Error\r\n\r\n", Pump::failed},
        {"HTTP/1.0 403 Forbidden\r\n\r\n", Pump::failed},
        // Nothing was stored, and the entry keeps its URL: a server may not choose what is sent next.
        {"HTTP/1.0 302 Found\r\nLocation: http://other.example/in/file.bin\r\n\r\n", Pump::failed},
    };
    settings.DOWNLOAD = native_to_dos(folder.path());
    settings.INSTALLDIR = native_to_dos(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        FreshTestTransfer();
        TransferBuilder().mode(MODE_SEND).entry(0);
        write_file(folder.path("urls.txt"),
                   MakeQueueRecord("03/07/97 14:05", native_to_dos(folder.path()) + "\\", "Awaiting_command",
                                   "http://h/incoming/file.bin\r\n"));
        TestTransfer().protocol = PROTOCOL_HTTP;
        TestTransfer().url.storedForm = "http://h/incoming/file.bin\r\n";
        open_upload("body");
        TestTransfer().controlSocket = data;
        peer_send(peer, c.answer);
        EXPECT_EQ(SendFile(TestTransfer()).pump, c.result);
        EXPECT_EQ(peer_read_to_end(), "body");
        EXPECT_EQ(TestTransfer().controlSocket, 0u) << "the request's connection is closed";
    }
    const std::string list = read_file(folder.path("urls.txt"));
    EXPECT_EQ(list.find("other.example"), std::string::npos) << list;
    EXPECT_NE(list.find("http://h/incoming/file.bin\r\n"), std::string::npos) << list;
}

// More than the socket buffers take, so that the sending meets the reset.
TEST_F(DataPumpsTest, a_reset_connection_fails_the_upload) {
    open_upload(pattern(16 * 1024 * 1024));
    closesocket(peer);
    PumpResult result = Pump::wait;
    ASSERT_TRUE(pump_until([&] { return (result = SendFile(TestTransfer()).pump) != Pump::wait; }));
    EXPECT_EQ(result, Pump::failed);
}

}  // namespace
