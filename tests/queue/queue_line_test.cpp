/*
 * Checks the texts of a queue entry: status words with their suffixes, the date stamp, the line
 * shown in the list and the record kept in the queue file. A record comes in two shapes, as first
 * added and as rewritten with a new status, and splitting either must give back the fields it was
 * built from. The fit checks at the end guard that round trip by refusing a directory or URL that
 * would not survive it. The tests share no state.
 */
#include <gtest/gtest.h>

#include "entry/status_words.h"
#include "queue/queue_line.h"

namespace {

TEST(StatusText, adds_percentage_only_to_cancel_and_lost_connection) {
    EXPECT_EQ(StatusText(STATUS_LOST_CONNECTION, 45), "Lost_Connection_(045%)");
    EXPECT_EQ(StatusText(STATUS_LOST_CONNECTION, 0), "Lost_Connection_(000%)");
    EXPECT_EQ(StatusText(STATUS_USER_CANCELLED, 100), "User_Cancelled_(100%)");
    EXPECT_EQ(StatusText(STATUS_NO_SUCH_FILE, 45), "No_such_file");
    EXPECT_EQ(StatusText(STATUS_SCHEDULED, 0), "Scheduled_(00:00)");
    EXPECT_EQ(StatusText(STATUS_CHECKSUM_MISMATCH, 45), "Checksum_mismatch");
    // A value with no status word, past the end or negative, must give an empty text.
    EXPECT_EQ(StatusText(static_cast<EntryStatus>(9), 0), "");
    EXPECT_EQ(StatusText(static_cast<EntryStatus>(-1), 0), "");
}

TEST(IsStatusText, knows_words_with_their_suffixes) {
    for (const char* text :
         {"User_Cancelled", "Lost_Connection_(045%)", "No_such_file", "Awaiting_command", "Bad_URL_specified",
          "No_such_site", "Connect_Failed", "Scheduled_(12:30)", "Checksum_mismatch"}) {
        EXPECT_TRUE(IsStatusText(text)) << text;
    }
    // The whole text must match: a longer word, a percentage on a status that takes none, a suffix
    // without digits, a one-digit hour and a different case are each refused.
    for (const char* text : {"my_files", "No_such_files", "No_such_file_(045%)", "Lost_Connection_(%)",
                             "Scheduled_(1:30)", "awaiting_command", ""}) {
        EXPECT_FALSE(IsStatusText(text)) << text;
    }
}

TEST(DateStamp, writes_two_digit_fields_and_year) {
    // The fields go in as year, month, day but come out month first; the 59 seconds are dropped,
    // not rounded up.
    EXPECT_EQ(DateStamp({1997, 3, 7, 14, 5, 59}), "03/07/97 14:05");
    EXPECT_EQ(DateStamp({2000, 12, 31, 0, 0, 0}), "12/31/00 00:00");
    EXPECT_EQ(DateStamp({2024, 1, 2, 23, 59, 0}), "01/02/24 23:59");
}

TEST(QueueTexts, added_entry_line_and_record) {
    EXPECT_EQ(MakeQueueLine("03/07/97 14:05", "Awaiting_command", "ftp://host/pub/a.zip"),
              "03/07/97 14:05\tAwaiting_command\tftp://host/pub/a.zip");
    // The URL brings its own line end here, while MakeRewrittenRecord adds one itself.
    EXPECT_EQ(MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", "ftp://host/pub/a.zip\r\n"),
              "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://host/pub/a.zip\r\n");
    QueueRecordFields fields{"03/07/97", "14:05", "C:\\DL", "Awaiting_command", "ftp://host/pub/a.zip"};
    EXPECT_EQ(MakeRewrittenRecord(fields, "No_such_site\t"),
              "03/07/97 14:05 C:\\DL No_such_site\t ftp://host/pub/a.zip\r\n");
}

TEST(SplitQueueLine, list_text_gives_status_and_trimmed_url) {
    QueueLineFields fields;
    fields.url = "stale";
    SplitQueueLine("03/07/97 14:05\tLost_Connection_(045%)\t   ftp://h/a b", fields);
    EXPECT_EQ(fields.date, "03/07/97");
    EXPECT_EQ(fields.time, "14:05");
    EXPECT_EQ(fields.status, "Lost_Connection_(045%)");
    EXPECT_EQ(fields.url, "ftp://h/a b");

    // The same struct is used again, so fields the shorter line lacks must be emptied, not left
    // from the line before.
    SplitQueueLine("03/07/97", fields);
    EXPECT_EQ(fields.date, "03/07/97");
    EXPECT_EQ(fields.time, "");
    EXPECT_EQ(fields.url, "");
}

struct RecordCase {
    const char* name;
    const char* directory;
    const char* status;
    const char* url;
};

// Directories may hold blanks and underscores, so neither can mark where the status begins. An
// empty directory still leaves its blank before the status word.
const RecordCase RECORD_CASES[] = {
    {"plain", "C:\\DL", "Awaiting_command", "ftp://host/pub/a.zip"},
    {"underscores_in_url", "C:\\DL", "No_such_file", "http://h/my_dir/Lost_Connection_x_(045%).zip"},
    {"underscore_in_directory", "/home/ann/my_files", "Lost_Connection_(045%)", "ftp://h/a_b"},
    {"directory_with_spaces", "C:\\My Files\\ and more_x", "User_Cancelled_(100%)", "ftp://u:p w@h/a"},
    {"directory_with_status_like_name", "C:\\No_such_files", "Connect_Failed", "ftp://h/x"},
    {"empty_directory", "", "Bad_URL_specified", "http://h/"},
};

TEST(SplitQueueLine, records_read_back_in_both_shapes) {
    for (const RecordCase& c : RECORD_CASES) {
        SCOPED_TRACE(c.name);
        QueueRecordFields written{"03/07/97", "14:05", c.directory, c.status, c.url};
        std::string added =
            MakeQueueRecord("03/07/97 14:05", c.directory, c.status, std::string(c.url) + "\r\n");
        std::string rewritten = MakeRewrittenRecord(written, std::string(c.status) + "\t");
        for (const std::string& record : {added, rewritten}) {
            QueueRecordFields fields;
            // The two characters cut off are the line end, which is not part of the URL compared
            // below.
            SplitQueueLine(record.substr(0, record.size() - 2), fields);
            EXPECT_EQ(fields.date, "03/07/97");
            EXPECT_EQ(fields.time, "14:05");
            EXPECT_EQ(fields.directory, c.directory);
            EXPECT_EQ(fields.status, c.status);
            EXPECT_EQ(fields.storedUrl, c.url);
        }
    }
}

TEST(SplitQueueLine, record_without_status_word_gives_only_date_and_time) {
    // In turn: no status at all, an unknown word, and a status straight after the tab, without the
    // blank that follows even an empty directory.
    for (const char* record :
         {"03/07/97 14:05\tC:\\DL ftp://h/x", "03/07/97 14:05\tC:\\my_dl Waiting_x\tftp://h/x",
          "03/07/97 14:05\tAwaiting_command\tftp://h/x"}) {
        SCOPED_TRACE(record);
        QueueRecordFields fields;
        fields.directory = "stale";
        SplitQueueLine(record, fields);
        EXPECT_EQ(fields.date, "03/07/97");
        EXPECT_EQ(fields.time, "14:05");
        EXPECT_EQ(fields.directory, "");
        EXPECT_EQ(fields.status, "");
        EXPECT_EQ(fields.storedUrl, "");
    }
}

TEST(SplitQueueLine, status_at_end_of_record_leaves_url_empty) {
    QueueRecordFields fields;
    SplitQueueLine("03/07/97 14:05\tC:\\DL No_such_site", fields);
    EXPECT_EQ(fields.directory, "C:\\DL");
    EXPECT_EQ(fields.status, "No_such_site");
    EXPECT_EQ(fields.storedUrl, "");
}

TEST(FitsQueueFile, keeps_longest_rewritten_record_within_line_limit) {
    // Date, time, blanks and the longest status text take 40 characters of the 1021.
    std::string directory = "C:\\DL";
    std::string prefix = "ftp://h/";
    // With 5 characters of directory and 8 of prefix, 968 remain to fill; the line end is not
    // counted, so the URL fits with or without it, and one more letter is too many.
    std::string fitting = prefix + std::string(1021 - 40 - directory.size() - prefix.size(), 'a');
    EXPECT_TRUE(FitsQueueFile(directory, fitting + "\r\n"));
    EXPECT_TRUE(FitsQueueFile(directory, fitting));
    EXPECT_FALSE(FitsQueueFile(directory, fitting + "a\r\n"));
}

TEST(FitsQueueFile, refuses_directories_that_would_not_read_back) {
    EXPECT_TRUE(FitsQueueFile("/home/ann/my_files", "ftp://h/x\r\n"));
    // A status word standing between blanks in the directory could be taken for the record's own
    // status.
    EXPECT_FALSE(FitsQueueFile("C:\\a No_such_file b", "ftp://h/x\r\n"));
    EXPECT_FALSE(FitsQueueFile("C:\\a\r\nb", "ftp://h/x\r\n"));
    EXPECT_FALSE(FitsQueueFile("C:\\DL", "ftp://h/x\r\nmore\r\n"));
    // A NUL cuts the line where a C string reader meets it.
    EXPECT_FALSE(FitsQueueFile("C:\\DL", std::string("http://h/a\0b", 12)));
    // The explicit length keeps the NUL and the letter after it in the string; the literal alone
    // would end at the NUL.
    EXPECT_FALSE(FitsQueueFile(std::string("C:\\a\0b", 6), "ftp://h/x\r\n"));
}

}  // namespace
