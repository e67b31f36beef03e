#include "queue/transfer_log.h"

#include <gtest/gtest.h>

#include "platform/core/text_access.h"
#include "settings/transfer_mode.h"
#include "tests/queue/queue_test_environment.h"

namespace {

// Equals the record written at the fixture's clock time; R1 and R2 serve as lines already in a
// log.
const std::string R0 = "03/07/97 14:09    ftp://host/pub/a.zip";
const std::string R1 = "03/08/97 10:00    http://h/b.txt";
const std::string R2 = "03/09/97 11:30    http://h/c.gz";
const std::string CRLF = "\r\n";

class TransferLogTest : public QueueTestEnvironment {
  protected:
    void SetUp() override {
        QueueTestEnvironment::SetUp();
        // Differs from the 08:00 stamp of the list lines, so a record that copied the entry's
        // stamp would be noticed. The 59 seconds are cut off.
        set_test_clock(nullptr, [] { return LocalTime{1997, 3, 7, 14, 9, 59}; });
    }

    // Adds the entry being transferred as the list's last line and gives its position.
    int16_t current_entry(const std::string& displayUrl) {
        add_list_line("03/01/97 08:00\tAwaiting_command\t" + displayUrl);
        // The list is unsorted, so the new line is the last one, at count minus one.
        return static_cast<int16_t>(SendMessage(queueList, LB_GETCOUNT, 0, 0) - 1);
    }

    // What a finished transfer logs: the record of list entry `index`, appended to the log.
    static bool log_entry(int index, int mode) {
        return AppendLogText(LogFilePath(mode), LogRecordOfEntry(index));
    }

    // A separate box for the log, so that loading it does not touch the main list.
    HWND make_list() {
        return CreateWindow("LISTBOX", "", LBS_HASSTRINGS, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
    }
};

TEST_F(TransferLogTest, download_record_has_completion_stamp_four_spaces_and_url) {
    EXPECT_TRUE(log_entry(current_entry("ftp://host/pub/a.zip"), MODE_RECEIVE));
    EXPECT_EQ(read("logr.txt"), R0 + CRLF);

    set_test_clock(nullptr, [] { return LocalTime{2024, 12, 31, 23, 59, 0}; });
    EXPECT_TRUE(log_entry(current_entry("http://h/b_c.html"), MODE_RECEIVE));
    EXPECT_EQ(read("logr.txt"), R0 + CRLF + "12/31/24 23:59    http://h/b_c.html" + CRLF);
    EXPECT_FALSE(exists("logs.txt"));
}

TEST_F(TransferLogTest, upload_record_goes_to_upload_log_with_password_masked) {
    add_list_line("03/01/97 08:00\tLost_Connection_(045%)\t ftp://ann:**@h/up/f.zip");
    EXPECT_TRUE(log_entry(0, MODE_SEND));
    EXPECT_EQ(read("logs.txt"), "03/07/97 14:09    ftp://ann:**@h/up/f.zip" + CRLF);
    EXPECT_FALSE(exists("logr.txt"));
}

TEST_F(TransferLogTest, no_current_entry_has_no_record) {
    add_list_line("03/01/97 08:00\tAwaiting_command\thttp://h/x");
    for (int16_t position : {-1, 1, -4}) {
        EXPECT_EQ(LogRecordOfEntry(position), "") << position;
    }
}

TEST_F(TransferLogTest, load_stops_at_empty_line_and_missing_file_shows_nothing) {
    HWND list = make_list();
    LoadLogList(list, MODE_RECEIVE);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(exists("logr.txt"));

    // R1 ends in a bare LF and must load like a CRLF line. The empty line after it hides R2, which
    // leaves two lines.
    write("logr.txt", R0 + CRLF + R1 + "\n" + CRLF + R2 + CRLF);
    LoadLogList(list, MODE_RECEIVE);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(list_box_text(list, 0), R0);
    EXPECT_EQ(list_box_text(list, 1), R1);
}

TEST_F(TransferLogTest, clear_leaves_an_empty_file) {
    write("logr.txt", R0 + CRLF);
    EXPECT_EQ(ClearLogFile(MODE_RECEIVE), 0);
    EXPECT_TRUE(exists("logr.txt"));
    EXPECT_EQ(read("logr.txt"), "");
}

// Both operations replace the log by a rename, so a failure there leaves the old contents intact.
// The failure applies to the next rename only and is armed again for the second call.
TEST_F(TransferLogTest, failed_rewrite_keeps_the_log_whole) {
    const std::string log = R0 + CRLF + R1 + CRLF;
    write("logr.txt", log);
    kernel_fail_next_rename_for_test();
    EXPECT_EQ(ClearLogFile(MODE_RECEIVE), -1);
    kernel_fail_next_rename_for_test();
    EXPECT_EQ(RemoveLogLine(R0, MODE_RECEIVE), -1);
    EXPECT_EQ(read("logr.txt"), log);
    // No temporary file may stay behind after the failed rename.
    EXPECT_EQ(names(), std::vector<std::string>{"logr.txt"});
}

TEST_F(TransferLogTest, remove_takes_out_only_the_first_equal_line) {
    // Line ends as found: a LF-only line and lines after an empty one are kept byte for byte.
    const std::string tail = R2 + "\n" + CRLF + "after empty" + CRLF;
    write("logr.txt", R0 + CRLF + R1 + CRLF + R1 + CRLF + tail);
    // R1 is there twice, and one copy must remain.
    EXPECT_EQ(RemoveLogLine(R1, MODE_RECEIVE), 0);
    EXPECT_EQ(read("logr.txt"), R0 + CRLF + R1 + CRLF + tail);
    // The text is compared without its line end, so R2 is found although it ends in LF, and that
    // LF goes with it. The empty line behind it stays.
    EXPECT_EQ(RemoveLogLine(R2, MODE_RECEIVE), 0);
    EXPECT_EQ(read("logr.txt"), R0 + CRLF + R1 + CRLF + CRLF + "after empty" + CRLF);
}

TEST_F(TransferLogTest, remove_of_an_absent_line_changes_nothing) {
    // An absent line or file counts as success, and no file is created.
    EXPECT_EQ(RemoveLogLine(R0, MODE_RECEIVE), 0);
    EXPECT_FALSE(exists("logr.txt"));
    write("logr.txt", R1 + CRLF + CRLF + R0 + CRLF);
    EXPECT_EQ(RemoveLogLine(R0, MODE_RECEIVE), 0);  // behind the empty line: not part of the shown log
    EXPECT_EQ(read("logr.txt"), R1 + CRLF + CRLF + R0 + CRLF);
}

}  // namespace
