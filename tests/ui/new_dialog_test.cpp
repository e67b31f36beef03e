/*
 * Runs ShowNewDialog against scripted dialogs and checks what it leaves behind: its result, the
 * queue's list lines, targetUrl, and the files urlr.txt and url.txt. Each script is queued before
 * the call, because ShowNewDialog returns only once the dialog has closed. In the default mode an
 * accepted URL becomes a queue entry; after SetMode(MODE_SEND) it becomes targetUrl and a line of
 * the url.txt history instead. The tests share the global targetUrl, so the fixture sets it before
 * each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include "resources/dialogs/new_ids.h"
#include "resources/dialogs/username_ids.h"
#include "tests/queue/queue_test_environment.h"
#include "transfer/run_commands.h"
#include "ui/new_dialog.h"

namespace {

using headless::press;
using headless::set_item_text;

class NewDialogTest : public QueueTestEnvironment {
  protected:
    void SetUp() override {
        QueueTestEnvironment::SetUp();
        // A marker no dialog would produce, so a test can tell that targetUrl was left alone from
        // its being overwritten, even by an empty text.
        targetUrl = "unchanged";
    }
    void TearDown() override {
        targetUrl.clear();
        QueueTestEnvironment::TearDown();
    }

    // A script step that notes which URL field the dialog shows and what its history list holds.
    headless::DialogAction look(bool& editShown, bool& comboShown, std::vector<std::string>& history) {
        // The lambda keeps references and runs later, inside ShowNewDialog, so the variables
        // passed in must outlive that call; the fixture's members do.
        return [&](HWND dialog) {
            editShown = IsWindowVisible(GetDlgItem(dialog, IDC_NEW_URL_EDIT));
            comboShown = IsWindowVisible(GetDlgItem(dialog, IDC_NEW_URL_COMBO));
            // A test may open the dialog twice with the same vector, and entries of the first look
            // must not remain in the second.
            history.clear();
            LRESULT count = SendDlgItemMessage(dialog, IDC_NEW_URL_COMBO, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                // CB_GETLBTEXT is given no buffer size, so an entry has to fit in LINE_LIMIT - 1
                // characters plus the terminating null.
                char text[LINE_LIMIT] = {};
                SendDlgItemMessage(dialog, IDC_NEW_URL_COMBO, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(text));
                history.push_back(text);
            }
        };
    }

    static constexpr int LINE_LIMIT = 1024;
    bool editShown = false;
    bool comboShown = false;
    std::vector<std::string> history;
};

TEST_F(NewDialogTest, receive_variant_adds_entry_in_display_form) {
    headless::script_dialog("NEW", {look(editShown, comboShown, history),
                                    set_item_text(IDC_NEW_URL_EDIT, "FTP://h/f"), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(true), 1);
    EXPECT_TRUE(editShown);
    EXPECT_FALSE(comboShown);
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://h/f"});
    EXPECT_EQ(read("urlr.txt"), "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://h/f\r\n");
    EXPECT_FALSE(exists("url.txt"));
    EXPECT_EQ(targetUrl, "unchanged");
}

// One dialog takes three presses of OK. The text without a scheme and the one of 1109 characters
// (9 + 1100) each give a beep and no message box; the third is accepted, so it alone reaches the
// list.
TEST_F(NewDialogTest, receive_variant_beeps_on_bad_url_and_stays_open) {
    headless::script_dialog(
        "NEW", {set_item_text(IDC_NEW_URL_EDIT, "h/f"), press(IDOK),
                set_item_text(IDC_NEW_URL_EDIT, "http://h/" + std::string(1100, 'a')), press(IDOK),
                set_item_text(IDC_NEW_URL_EDIT, "http://h/ok"), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(true), 1);
    EXPECT_EQ(headless::beep_count(), 2);
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\thttp://h/ok"});
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(NewDialogTest, receive_variant_asks_password_for_user) {
    headless::script_dialog("NEW", {set_item_text(IDC_NEW_URL_EDIT, "ftp://ann@h/f"), press(IDOK)});
    // This second dialog opens while the first is still inside ShowNewDialog, so its script must
    // be queued beforehand too. The typed password goes to urlr.txt as it is, while the list shows
    // asterisks.
    headless::script_dialog("USERNAME", {set_item_text(IDC_PASSWORD, "pw"), press(IDC_PASSWORD_OK)});
    EXPECT_EQ(ShowNewDialog(true), 1);
    EXPECT_EQ(list_lines(), std::vector<std::string>{"03/07/97 14:05\tAwaiting_command\tftp://ann:**@h/f"});
    EXPECT_EQ(read("urlr.txt"), "03/07/97 14:05\tC:\\DL Awaiting_command\tftp://ann:pw@h/f\r\n");
}

TEST_F(NewDialogTest, cancel_adds_nothing) {
    headless::script_dialog("NEW", {set_item_text(IDC_NEW_URL_EDIT, "ftp://h/f"), press(IDCANCEL)});
    EXPECT_EQ(ShowNewDialog(true), 0);
    EXPECT_TRUE(list_lines().empty());
    EXPECT_FALSE(exists("urlr.txt"));
}

TEST_F(NewDialogTest, send_variant_keeps_target_with_slash_and_history) {
    SetMode(MODE_SEND);
    headless::script_dialog("NEW", {look(editShown, comboShown, history),
                                    set_item_text(IDC_NEW_URL_COMBO, "ftp://h/dir"), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(true), 1);
    EXPECT_FALSE(editShown);
    EXPECT_TRUE(comboShown);
    EXPECT_TRUE(history.empty());
    // The missing final slash is added before the target is stored, both in targetUrl and in the
    // history.
    EXPECT_EQ(targetUrl, "ftp://h/dir/");
    EXPECT_EQ(read("url.txt"), "ftp://h/dir/\r\n");
    EXPECT_TRUE(list_lines().empty());

    headless::script_dialog("NEW", {look(editShown, comboShown, history),
                                    set_item_text(IDC_NEW_URL_COMBO, "FTP://H/DIR/"), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(true), 1);
    // The look comes before the typing, so it sees the line saved by the first dialog. The new
    // target differs from that line only in case: targetUrl takes it as typed, but url.txt gains
    // no second line.
    EXPECT_EQ(history, std::vector<std::string>{"ftp://h/dir/"});
    EXPECT_EQ(targetUrl, "FTP://H/DIR/");
    EXPECT_EQ(read("url.txt"), "ftp://h/dir/\r\n");
}

// An empty text counts as a bad URL. Unlike the receive side, which only beeps, the send side also
// shows a message box, and neither the target nor the history changes.
TEST_F(NewDialogTest, send_variant_shows_bad_url_and_stays_open) {
    SetMode(MODE_SEND);
    headless::script_dialog("NEW", {set_item_text(IDC_NEW_URL_COMBO, ""), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(false), 0);
    EXPECT_EQ(headless::beep_count(), 1);
    const auto& boxes = headless::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Bad URL");
    EXPECT_EQ(boxes[0].caption, "Message");
    EXPECT_NE(boxes[0].owner, nullptr);
    // The mask keeps just the icon bits and the task-modal bit, so other flags, such as the choice
    // of buttons, are not pinned down here.
    EXPECT_EQ(boxes[0].flags & (MB_ICONMASK | MB_TASKMODAL), MB_ICONINFORMATION | MB_TASKMODAL);
    EXPECT_EQ(targetUrl, "unchanged");
    EXPECT_EQ(read("url.txt"), "");
}

// The message about the password is a notice, not a refusal: the result is still 1, and the target
// is stored with its password and an added slash.
TEST_F(NewDialogTest, send_variant_accepts_target_with_password_after_warning) {
    SetMode(MODE_SEND);
    headless::script_dialog("NEW", {set_item_text(IDC_NEW_URL_COMBO, "ftp://ann:pw@h/up"), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(false), 1);
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(headless::message_boxes()[0].text, "No password here please");
    EXPECT_EQ(targetUrl, "ftp://ann:pw@h/up/");
    EXPECT_EQ(read("url.txt"), "ftp://ann:pw@h/up/\r\n");
}

TEST_F(NewDialogTest, history_stops_at_first_empty_line) {
    SetMode(MODE_SEND);
    write("url.txt", "ftp://a/\r\nhttp://b/x/\n\r\nftp://c/\r\n");
    headless::script_dialog("NEW", {look(editShown, comboShown, history), press(IDCANCEL)});
    EXPECT_EQ(ShowNewDialog(false), 0);
    EXPECT_EQ(history, (std::vector<std::string>{"ftp://a/", "http://b/x/"}));
}

TEST_F(NewDialogTest, send_variant_creates_missing_history_empty) {
    SetMode(MODE_SEND);
    headless::script_dialog("NEW", {look(editShown, comboShown, history), press(IDCANCEL)});
    // Opening the dialog is enough to create url.txt, even when it is cancelled. The argument is
    // true here and the combo box still appears, so in send mode the mode decides which field is
    // shown.
    EXPECT_EQ(ShowNewDialog(true), 0);
    EXPECT_TRUE(comboShown);
    EXPECT_TRUE(exists("url.txt"));
    EXPECT_EQ(read("url.txt"), "");
}

TEST_F(NewDialogTest, help_opens_context_20_and_keeps_dialog_open) {
    settings.HelpFile = settings.INSTALLDIR + "\\Quorbel.HLP";
    // The steps after the Help button work only if the dialog is still open, so the result 1 shows
    // that help did not close it.
    headless::script_dialog(
        "NEW", {press(IDC_NEW_HELP), set_item_text(IDC_NEW_URL_EDIT, "http://h/x"), press(IDOK)});
    EXPECT_EQ(ShowNewDialog(true), 1);
    auto launched = headless::launched_programs();
    ASSERT_EQ(launched.size(), 1u);
    ASSERT_EQ(launched[0].size(), 2u);
    EXPECT_TRUE(launched[0][1].ends_with("#context-20")) << launched[0][1];
}

}  // namespace
