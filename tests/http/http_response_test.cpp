// Answers that replace or end an entry, from a server on loopback that always says the same.
#include <gtest/gtest.h>

#include "platform/core/text_access.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

// Runs a receive list against a canned loopback server and judges the outcome by what is left
// behind: the list file, the downloaded files and the progress window. A test prepares its files
// and list before start(), then either calls receive(), which also dismisses the window, or sends
// the command itself when the window must be read while it is still open.
class HttpResponseTest : public AppFixture {
  protected:
    // Reads urlr.txt afresh from disk, so it sees what the run has stored so far. n counts from
    // zero, and the file must hold more than n records, because a failed find is not caught here.
    QueueRecordFields record(int n) {
        const std::string file = read_file(folder.path("urlr.txt"));
        size_t at = 0;
        for (int i = 0; i < n; ++i) {
            // The 2 steps over the CRLF, so at lands on the first character of the next record.
            at = file.find("\r\n", at) + 2;
        }
        QueueRecordFields fields;
        // The length stops short of the CRLF, so the last field compares without a line end.
        SplitQueueLine(file.substr(at, file.find("\r\n", at) - at), fields);
        return fields;
    }

    // Runs the list; the run waits at its end for OK, which run_until_closed presses.
    void receive() {
        SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
        // A failed ASSERT leaves just this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(run_until_closed());
    }
};

// Does not use receive(), because that would press OK before the fields could be read.
TEST_F(HttpResponseTest, the_end_of_the_run_shows_the_file_its_size_done_and_ok) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 4096\r\n\r\n" + std::string(4096, 'i'));
    write_receive_list({server.url("/index.htm")});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    auto shown = [](int id) { return dialog_item_text(ProgressWindow(), id); };
    // The window is tested first, so no field is read before it exists; "Done" marks the moment at
    // which the other fields are final.
    ASSERT_TRUE(pump_until([&] { return ProgressWindow() && shown(IDC_PROGRESS_STATUS) == "Done"; }));
    EXPECT_EQ(shown(IDC_PROGRESS_FILE_NAME), "index.htm");
    EXPECT_EQ(shown(IDC_PROGRESS_FILE_SIZE), "4096");
    EXPECT_EQ(shown(IDC_PROGRESS_BYTE_COUNT), "4096");
    EXPECT_EQ(shown(IDC_PROGRESS_BUTTON), "OK");
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    EXPECT_TRUE(run_until_closed()) << "OK closes the window";
}

// The host "h" is not expected to resolve, so No_such_site on the stored ftp URL shows that the
// replacement was tried within the same run, not just written to the list.
TEST_F(HttpResponseTest, a_redirect_to_an_ftp_url_replaces_the_entry_and_its_record) {
    CannedHttpServer server("HTTP/1.0 302 Found\r\nLocation: ftp://h/f\r\n\r\n");
    write_receive_list({server.url("/x")});
    write_profile("[Quorbel]\nDOWNLOAD=" + native_to_dos(folder.path()) + "\n");
    ASSERT_NE(start(), nullptr);
    receive();
    const QueueRecordFields fields = record(0);
    EXPECT_EQ(fields.storedUrl, "ftp://h/f");
    EXPECT_NE(fields.date, "03/07/97") << "the new entry has a new stamp";
    EXPECT_EQ(fields.directory, native_to_dos(folder.path()));
    EXPECT_EQ(fields.status, "No_such_site") << "the same position was taken again with the new URL";
    EXPECT_NE(list_box_text(queueList, 0).find("\tftp://h/f"), std::string::npos);
}

// The Location is relative and leads back to the same path, so the server never gives another
// answer. Its count shows one connection per request: 1 + 20 = 21, and the 302 on the last one is
// not followed.
TEST_F(HttpResponseTest, endless_redirects_stop_after_twenty_with_no_such_file) {
    CannedHttpServer server("HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n");
    write_receive_list({server.url("/again")});
    ASSERT_NE(start(), nullptr);
    receive();
    EXPECT_EQ(record(0).status, "No_such_file");
    EXPECT_EQ(server.connections(), 21) << "the first request and twenty redirections";
}

TEST_F(HttpResponseTest, a_redirect_without_location_fails_as_no_such_file) {
    CannedHttpServer server("HTTP/1.0 302 Found\r\nContent-Length: 0\r\n\r\n");
    write_receive_list({server.url("/x")});
    ASSERT_NE(start(), nullptr);
    receive();
    EXPECT_EQ(record(0).status, "No_such_file");
    // The URL's last part has no extension, and the local name checked here is "x." with a
    // trailing dot.
    EXPECT_EQ(read_file(folder.path("x.")), "") << "nothing was written as a download";
}

// The answer has a status line and a length but lacks the blank line that ends a header. A 200
// alone therefore does not count as success, and with no body byte received the mark says 000%.
TEST_F(HttpResponseTest, an_answer_that_ends_inside_its_header_is_a_failure) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n");
    write_receive_list({server.url("/x.bin")});
    ASSERT_NE(start(), nullptr);
    receive();
    EXPECT_EQ(record(0).status, "Lost_Connection_(000%)") << "the entry stays, marked";
    EXPECT_EQ(read_file(folder.path("logr.txt")), "");
}

// Both header blocks arrive in one answer. The window shows the server's own words from the second
// block, while the record keeps the general No_such_file.
TEST_F(HttpResponseTest, a_failure_after_an_interim_answer_is_told_by_the_final_status_line) {
    CannedHttpServer server(
        "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    write_receive_list({server.url("/gone.txt")});
    ASSERT_NE(start(), nullptr);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    // Waits until the work is over but the window is still open, since its status text is read
    // next; the record is already stored before OK is pressed.
    ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }));
    EXPECT_EQ(dialog_item_text(ProgressWindow(), IDC_PROGRESS_STATUS), "HTTP 404 Not Found");
    EXPECT_EQ(record(0).status, "No_such_file");
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    EXPECT_TRUE(run_until_closed());
}

// The same answer ends up in two places: Temp.txt has header and body together, greeting.txt the
// five body bytes alone. The finished entry leaves the list empty.
TEST_F(HttpResponseTest, the_header_and_first_body_bytes_are_kept_in_the_work_file) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    write_receive_list({server.url("/greeting.txt")});
    ASSERT_NE(start(), nullptr);
    receive();
    EXPECT_EQ(read_file(folder.path("greeting.txt")), "hello");
    EXPECT_EQ(read_file(folder.path("Temp.txt")), "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
}

// Both entries must go through one run, the complete file first, for a size to be carried over at
// all. The 416 gives a total of 5, which matches the five bytes already in a.bin, so that entry
// counts as done and the file stays as it is. The second answer has no Content-Length, so its body
// ends with the connection.
TEST_F(HttpResponseTest, a_skipped_complete_file_leaves_no_size_behind_for_the_next_entry) {
    CannedHttpServer complete(
        "HTTP/1.0 416 Requested Range Not Satisfiable\r\nContent-Range: bytes */5\r\n\r\n");
    CannedHttpServer unknownSize("HTTP/1.0 200 OK\r\n\r\nhello");
    write_file(folder.path("a.bin"), "12345");
    write_receive_list({complete.url("/a.bin"), unknownSize.url("/b.bin")});
    ASSERT_NE(start(), nullptr);
    receive();
    EXPECT_EQ(read_file(folder.path("b.bin")), "hello");
    EXPECT_EQ(read_file(folder.path("a.bin")), "12345");
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "") << "both entries are done";
}

// The remote name collides with the work file's, so the download goes to Temp~1.txt. The older
// Temp.txt is there to show that its content is replaced, not appended to.
TEST_F(HttpResponseTest, a_remote_temp_txt_gets_a_name_of_its_own_beside_the_work_file) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    write_file(folder.path("Temp.txt"), "HTTP/1.0 200 OK\r\n\r\nan older answer");
    write_receive_list({server.url("/Temp.txt")});
    ASSERT_NE(start(), nullptr);
    receive();
    EXPECT_EQ(read_file(folder.path("Temp~1.txt")), "hello");
    EXPECT_EQ(read_file(folder.path("Temp.txt")), "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello")
        << "the work file holds the answer as it came";
}

}  // namespace
