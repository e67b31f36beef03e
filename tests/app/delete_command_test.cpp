// The Delete and Select All commands keep the list and the queue file parallel.
#include <gtest/gtest.h>

#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

// Starts the program on a queue file of five records and sends its main window the menu commands
// 115, which deletes the selection, and 121, which selects all. Each test then compares the list
// box with urlr.txt, since both must lose the same entries or none. The list is compared by URL,
// the file by whole records.
class DeleteCommandTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string file;
        for (int i = 0; i < 5; ++i) {
            file += record(i);
        }
        // The file has to be there before start(), because the tests put nothing into the list box
        // themselves.
        write_file(folder.path("urlr.txt"), file);
        ASSERT_NE(start(), nullptr);
    }

    // The line end travels inside the URL argument, so records can be joined without a separator
    // and compared with the file byte for byte.
    static std::string record(int i) {
        return MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command",
                               "http://h/" + std::to_string(i) + "\r\n");
    }

    std::vector<std::string> list() {
        std::vector<std::string> lines;
        for (int i = 0; i < SendMessage(queueList, LB_GETCOUNT, 0, 0); ++i) {
            char text[1024] = {};
            SendMessage(queueList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            // The URL is the text after the last tab. Without a tab, rfind gives npos, npos + 1
            // wraps to 0 and the whole line is kept.
            lines.push_back(std::string(text).substr(std::string(text).rfind('\t') + 1));
        }
        return lines;
    }
};

TEST_F(DeleteCommandTest, removes_the_second_and_fourth_of_five_from_list_and_file) {
    SendMessage(queueList, LB_SETSEL, TRUE, 1);
    SendMessage(queueList, LB_SETSEL, TRUE, 3);
    SendMessage(mainWindow, WM_COMMAND, 115, 0);
    EXPECT_EQ(list(), (std::vector<std::string>{"http://h/0", "http://h/2", "http://h/4"}));
    EXPECT_EQ(read_file(folder.path("urlr.txt")), record(0) + record(2) + record(4));
}

TEST_F(DeleteCommandTest, select_all_then_delete_empties_both) {
    SendMessage(mainWindow, WM_COMMAND, 121, 0);
    EXPECT_EQ(SendMessage(queueList, LB_GETSELCOUNT, 0, 0), 5);
    SendMessage(mainWindow, WM_COMMAND, 115, 0);
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
}

TEST_F(DeleteCommandTest, is_refused_while_a_run_is_open) {
    SendMessage(queueList, LB_SETSEL, TRUE, 0);
    open_run_in_window();
    SendMessage(mainWindow, WM_COMMAND, 115, 0);
    CloseRun();
    EXPECT_EQ(headless::beep_count(), 1);
    EXPECT_EQ(list().size(), 5u);
}

TEST_F(DeleteCommandTest, a_file_that_cannot_be_rewritten_keeps_the_entry_in_the_list) {
    SendMessage(queueList, LB_SETSEL, TRUE, 2);
    // The failed rename makes the rewrite of the queue file fail, so the entry must stay in the
    // list too.
    kernel_fail_next_rename_for_test();
    SendMessage(mainWindow, WM_COMMAND, 115, 0);
    EXPECT_EQ(list().size(), 5u);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"error: File open error"}));
    // The records differ in one digit only, so five times the length of one is the full file.
    EXPECT_EQ(read_file(folder.path("urlr.txt")).size(), 5 * record(0).size());
}

}  // namespace
