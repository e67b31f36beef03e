// Files dropped from the file manager in send mode.
#include <gtest/gtest.h>

#include "platform/shell/shell.h"
#include "queue/queue_line.h"
#include "resources/dialogs/new_ids.h"
#include "resources/dialogs/username_ids.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"

namespace {

// Drops files on the main window in send mode and checks the records that end up in urls.txt. A
// test first scripts the dialogs that will ask for the target, then calls drop, which hands over
// the paths and pumps messages until the entries are written; send_records then splits the file
// back into fields. The scripts must be in place before the drop, since the dialogs open while it
// is handled.
class FileDropTest : public AppFixture {
  protected:
    std::vector<QueueRecordFields> send_records() {
        std::vector<QueueRecordFields> records;
        const std::string file = read_file(folder.path("urls.txt"));
        // Records are cut at "\r\n". With the first one ending at offset 40, the next starts at
        // 42. An empty file gives an empty vector.
        for (size_t at = 0; at < file.size();) {
            const size_t end = file.find("\r\n", at);
            QueueRecordFields fields;
            SplitQueueLine(file.substr(at, end - at), fields);
            records.push_back(fields);
            at = end + 2;
        }
        return records;
    }

    void drop(const std::vector<std::string>& paths) {
        // The window must accept the drop here, so a test of a refusal calls drop_files_on itself.
        ASSERT_TRUE(drop_files_on(mainWindow, paths));
        pump();
    }
};

TEST_F(FileDropTest, three_files_become_three_entries_with_one_password_question) {
    ASSERT_NE(start(), nullptr);
    SwitchMode(MODE_SEND);
    // The target names a user but no password, so USERNAME follows NEW. The list of opened dialogs
    // then shows that the answer served all three files. The target also lacks a final slash,
    // which the stored URLs must gain before the file name.
    headless::script_dialog(
        "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, "ftp://ann@h/in"), headless::press(IDOK)});
    headless::script_dialog("USERNAME",
                            {headless::set_item_text(IDC_PASSWORD, "pw"), headless::press(IDC_PASSWORD_OK)});
    drop({"/data/x/a.txt", "/data/x/b.zip", "/srv/c"});
    EXPECT_EQ(headless::opened_dialogs(), (std::vector<std::string>{"NEW", "USERNAME"}));
    const auto records = send_records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].directory, "C:\\data\\x\\");
    EXPECT_EQ(records[0].storedUrl, "ftp://ann:pw@h/in/a.txt");
    EXPECT_EQ(records[1].storedUrl, "ftp://ann:pw@h/in/b.zip");
    EXPECT_EQ(records[2].directory, "C:\\srv\\");
    EXPECT_EQ(records[2].storedUrl, "ftp://ann:pw@h/in/c");
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(live_drops(), 0);
}

// The batch command send-to makes the same drop.
TEST_F(FileDropTest, names_with_percent_signs_are_encoded_and_decode_to_the_dropped_file) {
    ASSERT_NE(start(), nullptr);
    SwitchMode(MODE_SEND);
    headless::script_dialog(
        "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, "http://h/in/"), headless::press(IDOK)});
    drop({"/data/50%off.txt", "/data/a%41.bin"});
    const auto records = send_records();
    ASSERT_EQ(records.size(), 2u);
    // A percent sign in a name becomes %25. Stored as it is, a%41.bin would decode to aA.bin,
    // another file; stored as a%2541.bin it decodes once, back to a%41.bin.
    EXPECT_EQ(records[0].storedUrl, "http://h/in/50%25off.txt");
    EXPECT_EQ(records[1].storedUrl, "http://h/in/a%2541.bin");
    std::string text = records[1].storedUrl;
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    ASSERT_EQ(DecodeForTransfer(url, MODE_SEND), 0);
    EXPECT_EQ(url.path, "/in/a%41.bin");
}

TEST_F(FileDropTest, receive_mode_refuses_drops_and_a_cancelled_target_adds_nothing) {
    ASSERT_NE(start(), nullptr);
    EXPECT_FALSE(drop_files_on(mainWindow, {"/data/a"}));
    SwitchMode(MODE_SEND);
    // No script is given for the NEW dialog here, so no target is confirmed. The drop itself is
    // accepted, and its handle must still be released.
    drop({"/data/a"});
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(live_drops(), 0);
}

}  // namespace
