// What the work list does with chosen entries: Undo of Delete, the menu of one entry, a double
// click, and the status line's count of the selection.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/controls/controls.h"
#include "platform/core/text_access.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/shell/shell.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

// Drives the main window's queue list with simulated clicks and menu commands, then reads back
// what changed. SetUp writes five records to urlr.txt and starts the program, so a test begins
// with entries 0 to 4 shown in receive mode. Clicks set marks, commands act on them, and the
// helpers then report the list's URLs, its marks and the drawn status text. Tests that write a
// queue file after start-up have to make the program read it again, through LoadQueue or a change
// of mode.
constexpr int LIST_STATUS_TEXT_X = 328;

class EntryCommandsTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string file;
        for (int i = 0; i < 5; ++i) {
            file += record(i);
        }
        write_file(folder.path("urlr.txt"), file);
        ASSERT_NE(start(), nullptr);
        pump();
    }

    // The association check is a process-wide hook that one test replaces, so it is put back
    // before the base fixture tears down.
    void TearDown() override {
        set_association_check_for_test(nullptr);
        AppFixture::TearDown();
    }

    static std::string record(int i) {
        return MakeQueueRecord("03/07/97 14:05", "C:\\DL" + std::to_string(i), "Awaiting_command",
                               "http://h/" + std::to_string(i) + "\r\n");
    }

    static std::string records(std::initializer_list<int> indices) {
        std::string file;
        for (int i : indices) {
            file += record(i);
        }
        return file;
    }

    static std::vector<std::string> urls() {
        std::vector<std::string> lines;
        for (int i = 0; i < SendMessage(queueList, LB_GETCOUNT, 0, 0); ++i) {
            // The URL is what follows the last tab of the shown text. Text without a tab is taken
            // whole, because npos + 1 wraps to 0.
            const std::string text = list_box_text(queueList, i);
            lines.push_back(text.substr(text.rfind('\t') + 1));
        }
        return lines;
    }

    static std::vector<int> selected() {
        std::vector<int> marks;
        for (int i = 0; i < SendMessage(queueList, LB_GETCOUNT, 0, 0); ++i) {
            // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and
            // LB_ERR, which is negative, on failure, so the comparison must be with > 0.
            if (SendMessage(queueList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
                marks.push_back(i);
            }
        }
        return marks;
    }

    static void command(UINT id) { SendMessage(mainWindow, WM_COMMAND, id, 0); }

    // The right button on entry `index` opens its menu; the choice follows as a command.
    static void choose_from_entry_menu(int index, UINT id) {
        listbox_user_context_click(queueList, index, 10, 10);
        command(id);
    }

    // The last text the status line's right part shows.
    static std::string list_status() {
        std::string shown;
        // The recording holds old draws too, so the loop runs to its end and the latest match
        // wins. The result is empty if nothing was drawn at that x since the last
        // gdi_clear_recorded_ops, which is why tests clear the recording before a step whose
        // drawing they want to see alone.
        for (const DrawRecord& record : gdi_recorded_ops(statusLine)) {
            if (record.kind == DrawKind::Text && record.rect.left == LIST_STATUS_TEXT_X) {
                shown = record.text;
            }
        }
        return shown;
    }

    const std::vector<std::string> ALL{"http://h/0", "http://h/1", "http://h/2", "http://h/3", "http://h/4"};
};

TEST_F(EntryCommandsTest, undo_puts_deleted_entries_back_at_their_places_marked_as_they_were) {
    // The sets cover a gap between marks, the first entry, the last, the whole list, and a single
    // entry followed by a neighbouring pair. Each round relies on the Undo before it having
    // restored all five entries.
    const std::vector<std::vector<int>> selections{{1, 3}, {0}, {4}, {0, 1, 2, 3, 4}, {0, 2, 3}};
    for (const std::vector<int>& marks : selections) {
        SCOPED_TRACE(::testing::PrintToString(marks));
        for (int i : marks) {
            listbox_user_click(queueList, i, false);
        }
        command(CMD_DELETE);
        ASSERT_EQ(urls().size(), 5 - marks.size());
        command(CMD_UNDO);
        EXPECT_EQ(urls(), ALL);
        EXPECT_EQ(read_file(folder.path("urlr.txt")), records({0, 1, 2, 3, 4}));
        EXPECT_EQ(selected(), marks);
        // Undo has restored the marks, so they are cleared here, or they would mix with the next
        // round's clicks. Index -1 makes LB_SETSEL apply to the whole list.
        SendMessage(queueList, LB_SETSEL, FALSE, -1);
    }
    EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(EntryCommandsTest, the_entry_menu_deletes_its_entry_alone_and_undo_brings_it_back_unmarked) {
    listbox_user_click(queueList, 0, false);
    listbox_user_click(queueList, 3, false);
    // The menu opens on entry 2, which is not marked, while 0 and 3 are. With 2 gone, marked entry
    // 3 moves up to index 2, hence {0, 2}; Undo moves it back to 3 and entry 2 returns without a
    // mark.
    choose_from_entry_menu(2, CMD_DELETE_ENTRY);
    EXPECT_EQ(urls(), (std::vector<std::string>{"http://h/0", "http://h/1", "http://h/3", "http://h/4"}));
    EXPECT_EQ(read_file(folder.path("urlr.txt")), records({0, 1, 3, 4}));
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    command(CMD_UNDO);
    EXPECT_EQ(urls(), ALL);
    EXPECT_EQ(selected(), (std::vector<int>{0, 3}));
}

TEST_F(EntryCommandsTest, undo_beeps_with_nothing_to_bring_back_in_the_other_mode_and_during_a_run) {
    command(CMD_UNDO);
    EXPECT_EQ(headless::beep_count(), 1) << "nothing deleted yet";

    listbox_user_click(queueList, 1, false);
    command(CMD_DELETE);
    SwitchMode(MODE_SEND);
    command(CMD_UNDO);
    EXPECT_EQ(headless::beep_count(), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.path("urls.txt")));

    SwitchMode(MODE_RECEIVE);
    open_run_in_window();
    // The refused Undo must not use up the deletion: the list still has four entries here, and the
    // same command succeeds once the run is closed. The earlier refusal in send mode is held to
    // the same rule.
    command(CMD_UNDO);
    CloseRun();
    EXPECT_EQ(headless::beep_count(), 3);
    EXPECT_EQ(urls().size(), 4u);

    command(CMD_UNDO);
    EXPECT_EQ(urls(), ALL);
    command(CMD_UNDO);
    EXPECT_EQ(headless::beep_count(), 4) << "one Undo per Delete";
    EXPECT_EQ(urls(), ALL);
}

TEST_F(EntryCommandsTest, the_status_line_counts_the_selection_and_says_what_a_run_takes) {
    listbox_user_click(queueList, 1, false);
    listbox_user_click(queueList, 4, false);
    EXPECT_EQ(list_status(), "2 of 5 selected: Receive takes these");
    command(CMD_DELETE);
    // Without this, the text drawn before Delete would still be in the recording and the check
    // after Undo could pass on it.
    gdi_clear_recorded_ops(statusLine);
    command(CMD_UNDO);
    EXPECT_EQ(list_status(), "2 of 5 selected: Receive takes these") << "the marks came back with Undo";
    command(CMD_SELECT_ALL);
    EXPECT_EQ(list_status(), "5 of 5 selected: Receive takes these");
    gdi_clear_recorded_ops(statusLine);
    SwitchMode(MODE_SEND);
    command(CMD_IGNORED);
    EXPECT_EQ(list_status(), "") << "the send list has nothing selected";
    // The file is written while the window is in send mode, so the switch to receive and back is
    // what brings its one record into the list.
    write_file(folder.path("urls.txt"), records({2}));
    SwitchMode(MODE_RECEIVE);
    SwitchMode(MODE_SEND);
    listbox_user_click(queueList, 0, false);
    EXPECT_EQ(list_status(), "1 of 1 selected: Send takes these");
}

TEST_F(EntryCommandsTest, copy_url_puts_the_shown_url_on_the_clipboard) {
    const std::string secret =
        MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", "ftp://ann:secret@h/f.zip\r\n");
    // Entry 0 stays an ordinary record, so the entry with the password sits at index 1, where the
    // menu is opened. The file changed behind the program's back and needs the LoadQueue that
    // follows.
    write_file(folder.path("urlr.txt"), records({0}) + secret);
    LoadQueue(MODE_RECEIVE);
    choose_from_entry_menu(1, CMD_COPY_URL);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    // The text is copied while the block is locked. The handle still belongs to the clipboard, so
    // it is unlocked but not freed.
    const std::string copied = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, urls()[1]);
    EXPECT_EQ(copied.find("secret"), std::string::npos) << copied;
}

TEST_F(EntryCommandsTest, open_folder_opens_the_entry_s_own_folder) {
    set_association_check_for_test([](const std::string&) { return true; });
    std::filesystem::create_directory(folder.path("dl"));
    // The entry's directory is the DOS form of folder.path("dl"), and the launched command must
    // carry the native form. Entry 0 names another directory, so opening the wrong entry's folder
    // would show.
    write_file(folder.path("urlr.txt"),
               records({0}) + MakeQueueRecord("03/07/97 14:05", programDirectory() + "\\dl",
                                              "Awaiting_command", "http://h/9\r\n"));
    LoadQueue(MODE_RECEIVE);
    choose_from_entry_menu(1, CMD_OPEN_FOLDER);
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    EXPECT_EQ(headless::launched_programs()[0], (std::vector<std::string>{"xdg-open", folder.path("dl")}));
}

TEST_F(EntryCommandsTest, a_double_click_during_a_run_beeps_and_leaves_the_marks) {
    listbox_user_click(queueList, 0, false);
    open_run_in_window();
    listbox_user_click(queueList, 2, false);
    // The two calls together play a double click, a plain click and then the double one. Both come
    // while the run is open, so the mark set on entry 0 beforehand must stay the sole one, with
    // one beep for the pair.
    listbox_user_click(queueList, 2, true);
    CloseRun();
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    EXPECT_EQ(headless::beep_count(), 1);
}

}  // namespace
