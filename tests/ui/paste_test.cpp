// The Paste command on the running program: a URL in receive mode, a local file in send mode.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "platform/core/text_access.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/shell/shell.h"
#include "resources/dialogs/new_ids.h"
#include "resources/dialogs/username_ids.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"
#include "ui/new_dialog.h"

namespace {

// Sent as the wParam of WM_COMMAND, in place of a click on the menu.
constexpr WPARAM CMD_PASTE = 112;

// Runs the whole program with a fixed clock and an empty clipboard. A test puts text on the
// clipboard, sends the command, then looks at the list, the queue file, the boxes and the beeps.
class PasteTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        headless::clear_clipboard();
        // The fixed local time makes the entry lines predictable: 7 March 1997, 14:05:30 is
        // written as "03/07/97 14:05", without the seconds.
        set_test_clock(nullptr, [] { return LocalTime{1997, 3, 7, 14, 5, 30}; });
        ASSERT_NE(start(), nullptr);
        // Counted after start(), so that memory the program holds from its start is not taken for
        // a leak of the paste.
        blocksBefore = live_global_blocks();
    }

    void TearDown() override {
        CloseClipboard();  // in case a test left it open
        headless::clear_clipboard();
        // targetUrl is global, so a target entered in one test would otherwise still be there in
        // the next.
        targetUrl.clear();
        AppFixture::TearDown();
    }

    // SendMessage returns only when the command has been handled, so results can be checked at
    // once. For the same reason, a script for a dialog that the paste opens must be queued before
    // this call.
    void paste(const std::string& text) {
        headless::set_clipboard_text(text);
        SendMessage(mainWindow, WM_COMMAND, CMD_PASTE, 0);
    }

    std::vector<std::string> list_lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < SendMessage(queueList, LB_GETCOUNT, 0, 0); ++i) {
            lines.push_back(list_box_text(queueList, i));
        }
        return lines;
    }

    // Whether another program could take the clipboard now.
    static bool clipboard_free() {
        if (!OpenClipboard(nullptr)) {
            return false;
        }
        // The probe has just opened the clipboard itself and must close it again, or it would
        // block the very program it is watching.
        CloseClipboard();
        return true;
    }

    // A script step for the NEW dialog that notes whether the clipboard was left open meanwhile.
    headless::DialogAction note_clipboard_free() {
        // The step runs later, inside the paste, and writes to the fixture. The field starts as
        // false, so a step that did not run cannot pass for a free clipboard.
        return [this](HWND) { clipboardFreeInDialog = clipboard_free(); };
    }

    // A file of the program folder, by its DOS-style name.
    std::string make_file(const std::string& name) {
        // The file is created under its native path, but the caller gets the same file as program
        // folder, backslash and name.
        write_file(folder.path(name), "data");
        return programDirectory() + "\\" + name;
    }

    int blocksBefore = 0;
    bool clipboardFreeInDialog = false;
};

TEST_F(PasteTest, url_in_receive_mode_becomes_an_entry) {
    paste("FTP://h/pub/a.zip");
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://h/pub/a.zip"});
    // The queue file's line carries the program folder between the time and the state, which the
    // list does not show.
    EXPECT_EQ(read_file(folder.path("urlr.txt")),
              "03/07/97 14:05\t" + programDirectory() + " Awaiting_command\tftp://h/pub/a.zip\r\n");
    EXPECT_EQ(headless::beep_count(), 0);
    EXPECT_TRUE(headless::message_boxes().empty());
    EXPECT_TRUE(clipboard_free());
    // Global memory blocks used on the way must be freed by the time the command ends.
    EXPECT_EQ(live_global_blocks(), blocksBefore);
}

TEST_F(PasteTest, text_that_is_no_url_beeps_adds_nothing_and_says_why) {
    // Each text breaks one rule and has its own message. The long one has 9 + 1100 = 1109
    // characters against a limit of 1023, and port 70000 is above 65535, the highest there is.
    const std::vector<std::pair<std::string, std::string>> texts{
        {"h/f", "Not a URL: no scheme such as http://"},
        {"news://h/x", "Scheme not supported: news (http, https and ftp are)"},
        {"", "Not a URL: the text is empty"},
        // a line break inside would split the queue file's line
        {"http://h/f\r\nhttp://h/g", "Not a URL: it holds a line break"},
        {"http://h/" + std::string(1100, 'a'), "Not a URL: longer than 1023 characters"},
        {"http://h", "Not a URL: no '/' after the host name"},
        {"ftp://h:70000/f", "Not a URL: the host name or port is not valid"},
    };
    for (const auto& [text, why] : texts) {
        SCOPED_TRACE(text);
        // The beep count runs on through the loop, so each text is measured against the count just
        // before it.
        const int beeps = headless::beep_count();
        paste(text);
        EXPECT_EQ(shown_list_status(), why);
        EXPECT_EQ(headless::beep_count(), beeps + 1);
        EXPECT_TRUE(list_lines().empty());
        EXPECT_TRUE(clipboard_free());
    }
    EXPECT_TRUE(headless::message_boxes().empty());
    // The queue file was not even created, so a refused text leaves nothing behind for the next
    // run.
    EXPECT_FALSE(std::filesystem::exists(folder.path("urlr.txt")));
}

// A copied line brings its line end, and often blanks around it.
TEST_F(PasteTest, line_ends_and_blanks_after_a_url_are_trimmed) {
    for (const std::string tail : {"\r\n", "\n", "  \r\n", "\t\r\n\r\n"}) {
        // The length of the tail makes each URL different: 2, 1, 4 and 5 characters give f2, f1,
        // f4 and f5. Equal URLs would be turned away as already listed.
        paste("http://h/f" + std::to_string(tail.size()) + tail);
    }
    EXPECT_EQ(list_lines(), (std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\thttp://h/f2",
                                                      "03/07/97 14:05\tAwaiting_command\thttp://h/f1",
                                                      "03/07/97 14:05\tAwaiting_command\thttp://h/f4",
                                                      "03/07/97 14:05\tAwaiting_command\thttp://h/f5"}));
    EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(PasteTest, a_url_already_listed_is_not_added_again_and_the_status_line_says_so) {
    paste("http://h/f");
    // Clears what the first paste drew, so that the texts read below come from the second paste
    // alone.
    gdi_clear_recorded_ops(statusLine);
    // The line end is trimmed before the comparison, so this counts as the same URL.
    paste("http://h/f\r\n");
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\thttp://h/f"});
    std::vector<std::string> texts;
    // The status line is checked by what was drawn on it. Other drawing, such as fills, is passed
    // over.
    for (const DrawRecord& record : gdi_recorded_ops(statusLine)) {
        if (record.kind == DrawKind::Text) {
            texts.push_back(record.text);
        }
    }
    EXPECT_EQ(texts, std::vector<std::string>{"This URL is already in the list"});
    // A repeated URL is not treated as an error: it does not beep, unlike text that is no URL.
    EXPECT_EQ(headless::beep_count(), 0);
    paste("http://h/g");
    EXPECT_EQ(list_lines().size(), 2u);
}

TEST_F(PasteTest, clipboard_without_text_does_nothing) {
    // The command is sent directly because paste("") would put an empty text on the clipboard, and
    // that does beep. Here there is no text at all.
    SendMessage(mainWindow, WM_COMMAND, CMD_PASTE, 0);
    EXPECT_EQ(headless::beep_count(), 0);
    EXPECT_TRUE(headless::message_boxes().empty());
    EXPECT_TRUE(headless::opened_dialogs().empty());
    EXPECT_TRUE(list_lines().empty());
}

TEST_F(PasteTest, clipboard_held_by_another_program_shows_no_data) {
    // This call plays the other program: while it holds the clipboard, the paste cannot open it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    paste("ftp://h/f");
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    const auto& box = headless::message_boxes()[0];
    EXPECT_EQ(box.text, "No data in clipboard");
    EXPECT_EQ(box.caption, "Error");  // the default caption
    EXPECT_EQ(box.owner, mainWindow);
    EXPECT_EQ(box.flags, MB_TASKMODAL);
    EXPECT_TRUE(list_lines().empty());
    // The paste did not close what the other program opened.
    EXPECT_FALSE(OpenClipboard(nullptr));
    // Closing succeeds only if the clipboard is still open, which confirms that the first holder
    // never lost it.
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(PasteTest, local_file_in_send_mode_goes_to_the_target_url) {
    SwitchMode(MODE_SEND);
    // The clipboard must already be closed when the target is asked for, because the dialog can
    // stay open for as long as the user likes and would block other programs. The probe is
    // therefore the first step.
    headless::script_dialog("NEW",
                            {note_clipboard_free(), headless::set_item_text(IDC_NEW_URL_COMBO, "ftp://h/up"),
                             headless::press(IDOK)});
    paste(make_file("REPORT.TXT"));
    EXPECT_TRUE(clipboardFreeInDialog);
    EXPECT_EQ(list_lines(),
              std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://h/up/REPORT.TXT"});
    // Send mode has its own queue file, urls.txt rather than urlr.txt, and here the folder ends in
    // a backslash.
    EXPECT_EQ(read_file(folder.path("urls.txt")),
              "03/07/97 14:05\t" + programDirectory() + "\\ Awaiting_command\tftp://h/up/REPORT.TXT\r\n");
    EXPECT_TRUE(headless::message_boxes().empty());
    EXPECT_EQ(live_global_blocks(), blocksBefore);
}

TEST_F(PasteTest, native_path_in_send_mode_is_recorded_in_dos_form) {
    SwitchMode(MODE_SEND);
    make_file("b.zip");
    headless::script_dialog(
        "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, "http://h/in/"), headless::press(IDOK)});
    // The clipboard holds the native path this time, yet the folder is recorded in the same form
    // as for a DOS-style name. The target already ends in a slash, so no second one is added.
    paste(folder.path("b.zip"));
    EXPECT_EQ(read_file(folder.path("urls.txt")),
              "03/07/97 14:05\t" + programDirectory() + "\\ Awaiting_command\thttp://h/in/b.zip\r\n");
}

// A file manager copies a file as its URL; a drop of the same file gives the same entry.
TEST_F(PasteTest, a_file_url_in_send_mode_is_that_file) {
    SwitchMode(MODE_SEND);
    make_file("my file.txt");
    const std::string escaped = "file://" + folder.path("my%20file.txt");
    // Both common forms are tried, with an empty host and with localhost. The %20 must be decoded
    // to find the file, and the line end trimmed.
    for (const std::string& text : {escaped + "\r\n", "file://localhost" + folder.path("my%20file.txt")}) {
        headless::script_dialog(
            "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, "http://h/in/"), headless::press(IDOK)});
        paste(text);
    }
    // Both pastes are listed although they give equal lines: the refusal of a repeated URL seen in
    // receive mode does not happen here.
    EXPECT_EQ(list_lines(),
              std::vector<std::string>(2, "03/07/97 14:05\tAwaiting_command\thttp://h/in/my file.txt"));
    EXPECT_TRUE(headless::message_boxes().empty());
}

// Decoded before the transfer, a raw '%' would be "Bad link" ("50%off") or name another file ("a%41").
TEST_F(PasteTest, a_name_with_percent_signs_is_encoded_into_the_target_url) {
    SwitchMode(MODE_SEND);
    for (const std::string name : {"50%off.txt", "a%41.bin", "what?.txt"}) {
        make_file(name);
        headless::script_dialog(
            "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, "ftp://h/up/"), headless::press(IDOK)});
        paste(folder.path(name));
    }
    // Each '%' of a name becomes %25, so a%41.bin is listed as a%2541.bin. Left raw, %41 would
    // decode to 'A' and the file would arrive as aA.bin. A '?' becomes %3F.
    EXPECT_EQ(list_lines(),
              (std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://h/up/50%25off.txt",
                                        "03/07/97 14:05\tAwaiting_command\tftp://h/up/a%2541.bin",
                                        "03/07/97 14:05\tAwaiting_command\tftp://h/up/what%3F.txt"}));
    // The way back: parsing and decoding the listed URL gives the real file name again.
    std::string text = "ftp://h/up/a%2541.bin";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    ASSERT_EQ(DecodeForTransfer(url, MODE_SEND), 0);
    EXPECT_EQ(url.path, "/up/a%41.bin");
}

TEST_F(PasteTest, cancelled_target_or_password_adds_nothing) {
    SwitchMode(MODE_SEND);
    const std::string path = make_file("a.txt");
    headless::script_dialog("NEW", {headless::press(IDCANCEL)});
    paste(path);
    // This target names a user without a password, so accepting it leads on to the password
    // dialog, and cancelling there must drop the entry too.
    headless::script_dialog(
        "NEW", {headless::set_item_text(IDC_NEW_URL_COMBO, "ftp://ann@h/up/"), headless::press(IDOK)});
    headless::script_dialog("USERNAME", {headless::press(IDC_PASSWORD_CANCEL)});
    paste(path);
    EXPECT_EQ(headless::opened_dialogs(), (std::vector<std::string>{"NEW", "NEW", "USERNAME"}));
    EXPECT_TRUE(list_lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path("urls.txt")));
    // Cancelling is the user's choice and not an error, so it makes no sound.
    EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(PasteTest, missing_file_in_send_mode_is_reported_with_the_clipboard_closed) {
    SwitchMode(MODE_SEND);
    std::vector<bool> clipboardFree;
    // The listener runs while a box is being shown, the only moment at which one can tell whether
    // the clipboard was closed before the message and not after it.
    headless::set_message_box_listener(
        [&](const headless::RecordedMessageBox&) { clipboardFree.push_back(clipboard_free()); });
    paste(programDirectory() + "\\NONE.TXT");
    paste("file://" + folder.path("gone.txt"));
    ASSERT_EQ(headless::message_boxes().size(), 2u);
    // A DOS path and a file URL lead to the same message. Unlike the "No data" box, it has a stop
    // icon and no owner.
    for (const auto& box : headless::message_boxes()) {
        EXPECT_EQ(box.text, "File you are trying to paste does not exist");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.flags, MB_ICONSTOP | MB_TASKMODAL);
        EXPECT_EQ(box.owner, nullptr);
    }
    EXPECT_EQ(clipboardFree, (std::vector<bool>{true, true}));
    // The file is checked first, so the user is not asked for a target that could not be used.
    EXPECT_TRUE(headless::opened_dialogs().empty());
    EXPECT_TRUE(list_lines().empty());
}

TEST_F(PasteTest, a_path_that_is_no_plain_file_is_refused_by_name_before_the_target_is_asked) {
    SwitchMode(MODE_SEND);
    const std::string fifo = folder.path("pipe");
    // Opening a pipe for reading waits until somebody writes to it, so a paste that simply opened
    // this path would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    paste("/proc/self/status");
    paste("file://" + fifo);
    ASSERT_EQ(headless::message_boxes().size(), 2u);
    EXPECT_EQ(headless::message_boxes()[0].text,
              "Not a regular file, so it cannot be sent: /proc/self/status");
    // The message names the path in its native form, even when it was pasted as a file URL.
    EXPECT_EQ(headless::message_boxes()[1].text, "Not a regular file, so it cannot be sent: " + fifo);
    EXPECT_TRUE(headless::opened_dialogs().empty());
    EXPECT_TRUE(list_lines().empty());
}

}  // namespace
