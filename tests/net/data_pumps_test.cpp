// The data pumps on loopback: the download into the local file, the upload from it.
#include "net/data_pumps.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "entry/progress_window.h"
#include "net/connection.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "tests/net/loopback_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transfer_builder.h"
#include "transfer/pump_completion.h"

namespace {

class DataPumpsTest : public LoopbackTest {
  protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        settings = Settings{};
        dataBuffer.fillCount = 0;
        transferState.protocol = PROTOCOL_FTP;
    }

    void TearDown() override {
        CloseProgressWindow();
        dataBuffer.fillCount = 0;
        settings = Settings{};
        LoopbackTest::TearDown();
    }

    // The data connection of a running transfer: ours in dataSocket, the peer blocking.
    void connect_data(bool smallBuffers = false) {
        connect_pair(&data, &peer, smallBuffers);
        transferState.dataSocket = data;
        transferState.connected = 1;
    }

    // A download as the target step leaves it: the local file prepared, the socket selected.
    void open_download(const std::string& existing = "") {
        write_file(local(), existing);
        transferState.localPath = native_to_dos(local());
        connect_data();
        ASSERT_EQ(socketApi.WSAAsyncSelect(data, mainWindow, UM_DATA_RECV, FD_READ | FD_CLOSE), 0);
    }

    // An upload of `contents` as the entry "file.bin" of this folder, armed by StartSend.
    void open_upload(const std::string& contents, bool smallBuffers = false) {
        write_file(local(), contents);
        transferState.localDirectory = native_to_dos(folder.path()) + "\\";
        transferState.url.path = "/incoming/file.bin";
        connect_data(smallBuffers);
        ASSERT_EQ(StartSend(transferState), 0);
    }

    std::string local() const { return folder.path("file.bin"); }

    std::string status_text() {
        char text[64] = {};
        GetDlgItemText(transferState.progressWindow, IDC_PROGRESS_STATUS, text, sizeof text);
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

    TempFolder folder;
    SOCKET data = 0;
    SOCKET peer = 0;
};

TEST_F(DataPumpsTest, body_bytes_left_by_the_header_reader_are_written_first) {
    open_download();
    const std::string leftover = "first body bytes|";
    std::copy(leftover.begin(), leftover.end(), dataBuffer.bytes);
    dataBuffer.fillCount = static_cast<uint16_t>(leftover.size());
    peer_send(peer, "the rest");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(transferState), PUMP_DONE);
    EXPECT_EQ(read_file(local()), "first body bytes|the rest");
    EXPECT_EQ(transferState.bytePosition, 25);
    EXPECT_EQ(transferState.dataSocket, 0u) << "the transfer's sockets are closed";
    EXPECT_EQ(transferState.connected, 0);
}

// recv hands out at most 1000 bytes at a time; the file must still see whole 4096-byte blocks.
TEST_F(DataPumpsTest, eight_kilobytes_in_small_pieces_are_written_as_two_full_blocks) {
    open_download();
    std::vector<int32_t> positionAtRecv;
    SocketSpy::recv = [&](SOCKET s, char* buffer, int length) {
        positionAtRecv.push_back(transferState.bytePosition);
        return SocketSpy::realRecv(s, buffer, std::min(length, 1000), 0);
    };
    const std::string body = pattern(8192);
    peer_send(peer, body);
    closesocket(peer);
    EXPECT_EQ(ReceiveData(transferState), PUMP_DONE);
    EXPECT_TRUE(read_file(local()) == body);
    EXPECT_EQ(transferState.bytePosition, 8192);
    EXPECT_EQ(std::set<int32_t>(positionAtRecv.begin(), positionAtRecv.end()),
              (std::set<int32_t>{0, 4096, 8192}))
        << "the file grew by whole blocks only, and the end wrote nothing more";
}

TEST_F(DataPumpsTest, resumed_download_writes_at_the_resume_offset) {
    open_download("ABCDxxxx");  // bytes beyond the offset are not the file's: they are overwritten
    transferState.bytePosition = 4;
    peer_send(peer, "EFGHIJ");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(transferState), PUMP_DONE);
    EXPECT_EQ(read_file(local()), "ABCDEFGHIJ");
    EXPECT_EQ(transferState.bytePosition, 10);
}

TEST_F(DataPumpsTest, a_socket_with_nothing_more_for_now_gets_its_bytes_written_and_waits) {
    open_download();
    peer_send(peer, pattern(100));
    EXPECT_EQ(ReceiveData(transferState), PUMP_WAIT);
    EXPECT_EQ(read_file(local()).size(), 100u);
    EXPECT_EQ(dataBuffer.fillCount, 0);
    EXPECT_EQ(transferState.bytePosition, 100);
    EXPECT_NE(transferState.dataSocket, 0u) << "still open for the next FD_READ";
    peer_send(peer, "tail");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(transferState), PUMP_DONE);
    EXPECT_EQ(read_file(local()), pattern(100) + "tail");
}

TEST_F(DataPumpsTest, cancel_is_seen_before_anything_is_read) {
    open_download();
    peer_send(peer, "data");
    transferState.cancelRequested = 1;
    EXPECT_EQ(ReceiveData(transferState), PUMP_FAILED);
    EXPECT_EQ(read_file(local()), "");
    EXPECT_EQ(dataBuffer.fillCount, 0);
}

TEST_F(DataPumpsTest, a_data_socket_that_is_gone_is_reported_as_such) {
    open_download();
    socketApi.closesocket(data);
    EXPECT_EQ(ReceiveData(transferState), PUMP_SOCKET_GONE);
}

TEST_F(DataPumpsTest, a_reset_connection_fails_the_download) {
    open_download();
    // A peer that closes with unread data resets the connection.
    ASSERT_EQ(socketApi.send(data, "unread", 6, 0), 6);
    closesocket(peer);
    int result = PUMP_WAIT;
    ASSERT_TRUE(pump_until([&] { return (result = ReceiveData(transferState)) != PUMP_WAIT; }));
    EXPECT_EQ(result, PUMP_FAILED);
}

TEST_F(DataPumpsTest, a_local_file_that_cannot_be_opened_fails_with_file_write_error) {
    // The download folder is read-only, so the target step could not create the file.
    const std::string readOnly = folder.path("ro");
    ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
    connect_data();
    transferState.localPath = native_to_dos(readOnly + "/file.bin");
    OpenProgressWindow();
    peer_send(peer, "data");
    closesocket(peer);
    EXPECT_EQ(ReceiveData(transferState), PUMP_FAILED);
    EXPECT_EQ(status_text(), "File write error");
    EXPECT_EQ(transferState.bytePosition, 0);
    EXPECT_FALSE(FileExists((readOnly + "/file.bin").c_str()));
}

// A file-size limit of one block stands in for a full disk: the second block cannot be written.
TEST_F(DataPumpsTest, a_write_that_fails_midway_keeps_the_blocks_written_and_fails) {
    open_download();
    OpenProgressWindow();
    const std::string body = pattern(8192);
    peer_send(peer, body);
    closesocket(peer);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit oneBlock = previous;
    oneBlock.rlim_cur = DATA_BUFFER_SIZE;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oneBlock), 0);
    const int result = ReceiveData(transferState);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result, PUMP_FAILED);
    EXPECT_EQ(status_text(), "File write error");
    EXPECT_EQ(transferState.bytePosition, DATA_BUFFER_SIZE);
    EXPECT_TRUE(read_file(local()) == body.substr(0, DATA_BUFFER_SIZE));
}

TEST_F(DataPumpsTest, start_receive_resets_the_percentage_and_selects_the_data_socket) {
    connect_data();
    transferState.percentDone = 77;
    ASSERT_EQ(StartReceive(), 0);  // nothing has arrived yet, so nothing is completed
    EXPECT_EQ(transferState.percentDone, 0);
    peer_send(peer, "x");
    EXPECT_TRUE(pump_until([] { return count_seen(UM_DATA_RECV, FD_READ) == 1; }));
}

TEST_F(DataPumpsTest, start_send_names_the_file_shows_its_size_and_arms_fd_write) {
    set_test_clock([] { return DWORD{123456}; }, {});
    OpenProgressWindow();
    transferState.bytePosition = 99;
    transferState.percentDone = 55;
    open_upload(pattern(1500));
    clear_test_clock();
    EXPECT_EQ(transferState.localPath, native_to_dos(folder.path()) + "\\file.bin");
    EXPECT_EQ(transferState.fileSize, 1500);
    EXPECT_EQ(transferState.bytePosition, 0);
    EXPECT_EQ(transferState.percentDone, 0);
    EXPECT_EQ(transferState.startTime, 123456u);
    char text[64] = {};
    GetDlgItemText(transferState.progressWindow, IDC_PROGRESS_FILE_SIZE, text, sizeof text);
    EXPECT_STREQ(text, "1500");
    GetDlgItemText(transferState.progressWindow, IDC_PROGRESS_FILE_NAME, text, sizeof text);
    EXPECT_STREQ(text, "file.bin");
    EXPECT_TRUE(pump_until([] { return count_seen(UM_DATA_SEND, FD_WRITE) == 1; }));
}

TEST_F(DataPumpsTest, a_chunk_sent_in_part_goes_on_from_the_first_byte_not_sent) {
    const std::string contents = pattern(1500);
    open_upload(contents);
    struct Call {
        int length;
        char first;
    };
    std::vector<Call> calls;
    SocketSpy::send = [&](SOCKET s, const char* buffer, int length) {
        calls.push_back(Call{length, buffer[0]});
        return SocketSpy::realSend(s, buffer, calls.size() == 1 ? 300 : length, 0);
    };
    EXPECT_EQ(SendFile(), PUMP_DONE);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].length, UPLOAD_CHUNK_SIZE);
    EXPECT_EQ(calls[1].length, UPLOAD_CHUNK_SIZE) << "read again from the file at the new position";
    EXPECT_EQ(calls[1].first, contents[300]);
    EXPECT_EQ(transferState.bytePosition, 1500);
    EXPECT_TRUE(peer_read_to_end() == contents);
}

TEST_F(DataPumpsTest, an_empty_file_sends_nothing_and_ends_at_once) {
    open_upload("");
    int sends = 0;
    SocketSpy::send = [&](SOCKET s, const char* buffer, int length) {
        ++sends;
        return SocketSpy::realSend(s, buffer, length, 0);
    };
    EXPECT_EQ(SendFile(), PUMP_DONE);
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(transferState.dataSocket, 0u);
    EXPECT_EQ(peer_read_to_end(), "");
}

// The peer reads only between notifications, so the upload stops and resumes many times.
TEST_F(DataPumpsTest, an_upload_larger_than_the_socket_buffers_resumes_on_each_fd_write) {
    const std::string contents = pattern(512 * 1024);
    open_upload(contents, true);
    make_non_blocking(peer);
    std::string arrived;
    int waits = 0;
    int result;
    while ((result = SendFile()) == PUMP_WAIT && waits < 10000) {
        ++waits;
        const size_t before = count_seen(UM_DATA_SEND, FD_WRITE);
        ASSERT_TRUE(pump_until([&] {
            peer_drain(peer, arrived);
            return count_seen(UM_DATA_SEND, FD_WRITE) > before;
        }));
    }
    EXPECT_EQ(result, PUMP_DONE);
    EXPECT_GT(waits, 0);
    ASSERT_TRUE(pump_until([&] {
        peer_drain(peer, arrived);
        return arrived.size() >= contents.size();
    }));
    EXPECT_TRUE(arrived == contents) << "in order, nothing twice";
}

TEST_F(DataPumpsTest, a_local_file_gone_before_sending_fails_with_file_open_error) {
    OpenProgressWindow();
    open_upload("data");
    ASSERT_TRUE(RemoveFile(local().c_str()));
    EXPECT_EQ(SendFile(), PUMP_FAILED);
    EXPECT_EQ(status_text(), "File open error");
}

// The server's answer is already waiting when the last byte goes out, as the reader finds it.
TEST_F(DataPumpsTest, an_http_upload_counts_as_sent_only_when_the_server_accepts_it) {
    const struct {
        const char* answer;
        int result;
    } cases[] = {
        {"HTTP/1.0 201 Created\r\n\r\n", PUMP_DONE},
        {"HTTP/1.0 500 Server Error\r\n\r\n", PUMP_FAILED},
        {"HTTP/1.0 403 Forbidden\r\n\r\n", PUMP_FAILED},
        // Nothing was stored; the entry now names the new place and is sent there on a later pass.
        {"HTTP/1.0 302 Found\r\nLocation: http://other.example/in/file.bin\r\n\r\n", PUMP_FAILED},
    };
    settings.DOWNLOAD = native_to_dos(folder.path());
    settings.INSTALLDIR = native_to_dos(folder.path());
    TransferBuilder().mode(MODE_SEND).entry(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        write_file(folder.path("urls.txt"),
                   MakeQueueRecord("03/07/97 14:05", native_to_dos(folder.path()) + "\\", "Awaiting_command",
                                   "http://h/incoming/file.bin\r\n"));
        transferState.protocol = PROTOCOL_HTTP;
        transferState.url.storedForm = "http://h/incoming/file.bin\r\n";
        open_upload("body");
        transferState.controlSocket = data;
        peer_send(peer, c.answer);
        EXPECT_EQ(SendFile(), c.result);
        EXPECT_EQ(peer_read_to_end(), "body");
        EXPECT_EQ(transferState.controlSocket, 0u) << "the request's connection is closed";
    }
    EXPECT_NE(read_file(folder.path("urls.txt")).find("http://other.example/in/file.bin"), std::string::npos);
}

TEST_F(DataPumpsTest, a_reset_connection_fails_the_upload) {
    open_upload(pattern(256 * 1024));
    closesocket(peer);
    int result = PUMP_WAIT;
    ASSERT_TRUE(pump_until([&] { return (result = SendFile()) != PUMP_WAIT; }));
    EXPECT_EQ(result, PUMP_FAILED);
}

}  // namespace
