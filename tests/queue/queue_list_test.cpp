#include <gtest/gtest.h>

#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "resources/dialogs/username_ids.h"
#include "tests/queue/queue_test_environment.h"
#include "transfer/run_commands.h"
#include "url/url.h"

namespace {

// Adds entries the way a typed URL arrives: parsed first, then queued in the current mode.
class QueueListTest : public QueueTestEnvironment {
  protected:
    int add(const std::string& typed) {
        std::string text = typed;
        ParsedUrl url;
        if (ParseUrl(text, url, false) != 0) {
            // Kept apart from the 0 and -1 that the tests expect from AddQueueEntry, so a URL that
            // does not parse is not mistaken for a refused entry.
            return -2;
        }
        return AddQueueEntry(text, url, CurrentMode());
    }
};

TEST_F(QueueListTest, added_entry_gets_stamp_status_and_download_directory) {
    ASSERT_EQ(add("FTP://host/pub/a.zip"), 0);
    EXPECT_EQ(list_lines(),
              std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://host/pub/a.zip"});
    EXPECT_EQ(read("urlr.txt"), "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://host/pub/a.zip\r\n");
}

TEST_F(QueueListTest, added_entry_shows_mask_and_stores_password) {
    ASSERT_EQ(add("ftp://ann:secret@h/f"), 0);
    // The mask has one star for each password character, six for "secret"; the file keeps the
    // password itself.
    EXPECT_EQ(list_lines(),
              std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://ann:******@h/f"});
    EXPECT_EQ(read("urlr.txt"), "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://ann:secret@h/f\r\n");
}

TEST_F(QueueListTest, send_entry_records_directory_set_by_caller) {
    SetMode(MODE_SEND);
    SetNewEntryDirectory("C:\\DATA\\");
    ASSERT_EQ(add("ftp://h/up/REPORT.TXT"), 0);
    // Send mode has its own queue file, urls.txt, and the directory is stored as given, with its
    // closing backslash.
    EXPECT_EQ(read("urls.txt"), "03/07/97 14:05\tC:\\DATA\\ Awaiting_command\tftp://h/up/REPORT.TXT\r\n");
    EXPECT_FALSE(exists("urlr.txt"));
}

TEST_F(QueueListTest, refuses_entry_the_file_cannot_keep) {
    // 40 characters of every record go to date, time, blanks and the longest status.
    std::string prefix = "http://h/";
    // With 5 characters of directory and 9 of prefix, 1021 - 40 - 5 - 9 = 967 letters remain. One
    // more is refused with -1 before either the list or the file is touched.
    std::string fitting = prefix + std::string(1021 - 40 - settings.DOWNLOAD.size() - prefix.size(), 'a');
    EXPECT_EQ(add(fitting + "a"), -1);
    EXPECT_TRUE(list_lines().empty());
    EXPECT_FALSE(exists("urlr.txt"));

    // This directory contains a status word between blanks, so its record could not be split
    // correctly again.
    settings.DOWNLOAD = "C:\\odd No_such_file dir";
    EXPECT_EQ(add("http://h/x"), -1);
    EXPECT_TRUE(list_lines().empty());

    settings.DOWNLOAD = "C:\\DL";
    ASSERT_EQ(add(fitting), 0);
    // The longest status text brings the record to exactly 1021 characters, which shows why room
    // is reserved when the entry is added: a later status change must still fit.
    SetEntryStatus(0, STATUS_LOST_CONNECTION, 100, CurrentMode());
    std::string record;
    ReadQueueRecord(0, record, CurrentMode());
    EXPECT_EQ(record.size(), 1021u);
    EXPECT_EQ(record, "03/07/97 14:05 C:\\DL Lost_Connection_(100%)\t " + fitting);
}

TEST_F(QueueListTest, status_change_rewrites_list_and_record_keeping_stamp) {
    ASSERT_EQ(add("ftp://h/one"), 0);
    set_test_clock(nullptr, [] { return LocalTime{2024, 11, 30, 8, 1, 0}; });
    ASSERT_EQ(add("ftp://h/two_2"), 0);
    // The clock moves on once more so that a status change which took a new stamp would show up as
    // 01/01/25.
    set_test_clock(nullptr, [] { return LocalTime{2025, 1, 1, 0, 0, 0}; });

    // Positions count from zero, so this is the second entry added.
    const int16_t second = 1;
    SetEntryStatus(second, STATUS_NO_SUCH_SITE, 0, CurrentMode());
    EXPECT_EQ(list_lines()[1], "11/30/24 08:01\tNo_such_site\tftp://h/two_2");
    // LB_GETSEL gives a positive value for a selected line. The test never selects it, so the
    // selection comes from the queue code.
    EXPECT_GT(SendMessage(queueList, LB_GETSEL, 1, 0), 0);
    std::string record;
    ReadQueueRecord(1, record, CurrentMode());
    EXPECT_EQ(record, "11/30/24 08:01 C:\\DL No_such_site\t ftp://h/two_2");

    SetEntryStatus(second, STATUS_LOST_CONNECTION, 45, CurrentMode());
    EXPECT_EQ(list_lines()[1], "11/30/24 08:01\tLost_Connection_(045%)\tftp://h/two_2");
    // Going from a status with a percentage to one without must leave no remainder of the suffix,
    // and the 45 passed here is ignored.
    SetEntryStatus(second, STATUS_NO_SUCH_FILE, 45, CurrentMode());
    EXPECT_EQ(list_lines()[1], "11/30/24 08:01\tNo_such_file\tftp://h/two_2");
    ReadQueueRecord(1, record, CurrentMode());
    EXPECT_EQ(record, "11/30/24 08:01 C:\\DL No_such_file\t ftp://h/two_2");
    EXPECT_EQ(list_lines()[0], "03/07/97 14:05\tAwaiting_command\tftp://h/one");
}

// The second change has to split a record that the first one rewrote. A search for the first
// underscore would stop inside my_files and damage the directory.
TEST_F(QueueListTest, directory_with_underscore_survives_status_changes) {
    settings.DOWNLOAD = "/home/ann/my_files";
    ASSERT_EQ(add("http://h/a_b.html"), 0);
    SetEntryStatus(0, STATUS_CONNECT_FAILED, 0, CurrentMode());
    SetEntryStatus(0, STATUS_BAD_URL, 0, CurrentMode());
    std::string record;
    ReadQueueRecord(0, record, CurrentMode());
    QueueRecordFields fields;
    SplitQueueLine(record, fields);
    EXPECT_EQ(fields.directory, "/home/ann/my_files");
    EXPECT_EQ(fields.status, "Bad_URL_specified");
    EXPECT_EQ(fields.storedUrl, "http://h/a_b.html");
}

TEST_F(QueueListTest, status_outside_the_list_changes_nothing) {
    ASSERT_EQ(add("ftp://h/one"), 0);
    const std::string file = read("urlr.txt");
    // With one entry, 0 is the sole valid position; 1 is the first one past the end.
    for (int16_t position : {-1, 1, 8}) {
        SetEntryStatus(position, STATUS_NO_SUCH_SITE, 0, CurrentMode());
    }
    // The position is valid here, so the status value alone has to stop the change.
    SetEntryStatus(0, static_cast<EntryStatus>(12), 0, CurrentMode());
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://h/one"});
    EXPECT_EQ(read("urlr.txt"), file);
}

TEST_F(QueueListTest, load_fills_list_with_display_forms_until_empty_line) {
    add_list_line("left over");
    // The records mix both shapes, the second being a rewritten one with a blank before its URL.
    // The empty line ends the queue, so the record after it must not be listed.
    write("urlr.txt",
          "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://ann:secret@h/a\r\n"
          "03/08/97 10:00 /home/my_dl Lost_Connection_(045%)\t http://h/b\r\n"
          "03/09/97 11:00\tC:\\DL Awaiting_command\tgopher://h/c\r\n"
          "\r\n"
          "03/10/97 12:00\tC:\\DL Awaiting_command\tftp://h/after\r\n");
    LoadQueue(CurrentMode());
    EXPECT_EQ(list_lines(), (std::vector<std::string>{
                                "03/07/97 14:05\tAwaiting_command\tftp://ann:******@h/a",
                                "03/08/97 10:00\tLost_Connection_(045%)\thttp://h/b",
                                "03/09/97 11:00\tAwaiting_command\tgopher://h/c",
                            }));
}

TEST_F(QueueListTest, load_of_missing_file_gives_empty_list_and_adding_creates_it) {
    add_list_line("left over");
    LoadQueue(CurrentMode());
    EXPECT_TRUE(list_lines().empty());
    // Loading must not create the file; the first added entry does.
    EXPECT_FALSE(exists("urlr.txt"));
    ASSERT_EQ(add("http://h/x"), 0);
    EXPECT_EQ(read("urlr.txt"), "03/07/97 14:05\tC:\\DL Awaiting_command\thttp://h/x\r\n");
}

TEST_F(QueueListTest, load_asks_password_of_entry_with_user_only) {
    write("urlr.txt", "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://ann@h/a\r\n");
    // The answers have to be scripted before LoadQueue, which opens the dialog while it reads the
    // entry.
    headless::script_dialog("USERNAME",
                            {headless::set_item_text(IDC_PASSWORD, "pw"), headless::press(IDC_PASSWORD_OK)});
    LoadQueue(CurrentMode());
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://ann:**@h/a"});
    EXPECT_EQ(headless::opened_dialogs(), std::vector<std::string>{"USERNAME"});
}

}  // namespace
