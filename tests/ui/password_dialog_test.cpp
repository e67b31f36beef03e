/*
 * Parses URLs that name a user but no password, and checks how the password dialog fills the gap.
 * ParseUrl opens the USERNAME dialog, whose answers come from a script queued beforehand, then
 * puts the password into the URL text, the stored form and the login fields. The typed password
 * also goes into the global rememberedPassword, which a later parse takes without asking when its
 * third argument is true. Cancelling makes the parse fail and leaves text and remembered password
 * as they were.
 */
#include <gtest/gtest.h>

#include "resources/dialogs/username_ids.h"
#include "tests/queue/queue_test_environment.h"
#include "ui/password_dialog.h"
#include "url/url.h"

namespace {

using headless::press;
using headless::set_item_text;

class PasswordDialogTest : public QueueTestEnvironment {
  protected:
    // rememberedPassword is global and outlives a test, so it is emptied at both ends. Otherwise
    // the password of one test could answer for the next.
    void SetUp() override {
        QueueTestEnvironment::SetUp();
        rememberedPassword.clear();
    }
    void TearDown() override {
        rememberedPassword.clear();
        QueueTestEnvironment::TearDown();
    }

    // This has a user and no password, the case that asks. ParseUrl also writes to the string, so
    // it is both input and result.
    std::string text = "ftp://ann@h/f";
    ParsedUrl url;
};

TEST_F(PasswordDialogTest, typed_password_composes_and_is_remembered) {
    headless::script_dialog("USERNAME", {set_item_text(IDC_PASSWORD, "s3cret"), press(IDC_PASSWORD_OK)});
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    // The text for display hides the password behind stars, while the stored form keeps it
    // readable and ends in a line break.
    EXPECT_EQ(text, "ftp://ann:******@h/f");
    EXPECT_EQ(url.storedForm, "ftp://ann:s3cret@h/f\r\n");
    EXPECT_EQ(url.urlPassword, "s3cret");
    EXPECT_EQ(url.loginPassword, "s3cret");
    EXPECT_EQ(rememberedPassword, "s3cret");
    EXPECT_EQ(headless::opened_dialogs(), std::vector<std::string>{"USERNAME"});
}

TEST_F(PasswordDialogTest, empty_password_beeps_and_keeps_dialog_open) {
    // The first press finds the field empty, so it only beeps. The same dialog then takes the
    // remaining steps, which is why one script is enough.
    headless::script_dialog(
        "USERNAME", {press(IDC_PASSWORD_OK), set_item_text(IDC_PASSWORD, "x"), press(IDC_PASSWORD_OK)});
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(headless::beep_count(), 1);
    EXPECT_EQ(url.storedForm, "ftp://ann:x@h/f\r\n");
}

// Stored raw, '@' or '/' would end the user information early and '%' would not decode.
TEST_F(PasswordDialogTest, any_typed_password_is_encoded_into_the_stored_form_and_decodes_back) {
    // The ':' in "p:ss" stays raw and still reads back whole. "caf\xe9" ends in a single byte
    // above 127, which becomes %E9.
    const std::pair<std::string, std::string> cases[] = {
        {"p@ss", "p%40ss"},     {"a/b", "a%2Fb"},       {"50%off", "50%25off"}, {"p:ss", "p:ss"},
        {"x#y?z", "x%23y%3Fz"}, {"sp ace", "sp%20ace"}, {"caf\xe9", "caf%E9"},
    };
    for (const auto& [typed, stored] : cases) {
        headless::script_dialog("USERNAME", {set_item_text(IDC_PASSWORD, typed), press(IDC_PASSWORD_OK)});
        // Each round needs a fresh string. ParseUrl puts the starred password into it, and a URL
        // that already has a password asks nothing.
        std::string entered = "ftp://ann@h/f";
        ASSERT_EQ(ParseUrl(entered, url, false), 0) << typed;
        EXPECT_EQ(url.storedForm, "ftp://ann:" + stored + "@h/f\r\n");
        EXPECT_EQ(rememberedPassword, typed);
        // The stored form is what the queue file gives the next run.
        std::string again = url.storedForm.substr(0, url.storedForm.size() - 2);
        ParsedUrl reread;
        // The stored form brings its own password, so this parse needs no script. Decoding then
        // turns p%40ss back into p@ss for the login.
        ASSERT_EQ(ParseUrl(again, reread, false), 0) << typed;
        ASSERT_EQ(DecodeForTransfer(reread, MODE_RECEIVE), 0) << typed;
        EXPECT_EQ(reread.host, "h");
        EXPECT_EQ(reread.loginPassword, typed);
    }
    EXPECT_EQ(headless::beep_count(), 0);
}

TEST_F(PasswordDialogTest, cancel_or_close_fails_the_parse) {
    rememberedPassword = "earlier";
    // The script answers only the first parse. The text is left unchanged by the failure, so the
    // second parse asks again.
    headless::script_dialog("USERNAME", {set_item_text(IDC_PASSWORD, "typed"), press(IDC_PASSWORD_CANCEL)});
    EXPECT_EQ(ParseUrl(text, url, false), -1);
    EXPECT_EQ(text, "ftp://ann@h/f");
    EXPECT_EQ(ParseUrl(text, url, false), -1);  // no script: the user closes it
    EXPECT_EQ(rememberedPassword, "earlier");
    EXPECT_EQ(headless::opened_dialogs().size(), 2u);
}

TEST_F(PasswordDialogTest, reuse_takes_remembered_password_without_asking) {
    headless::script_dialog("USERNAME", {set_item_text(IDC_PASSWORD, "pw"), press(IDC_PASSWORD_OK)});
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    std::string second = "ftp://ann@h/g";
    ParsedUrl other;
    ASSERT_EQ(ParseUrl(second, other, true), 0);
    EXPECT_EQ(other.storedForm, "ftp://ann:pw@h/g\r\n");
    // The remembered password is kept as typed, so it has to be encoded each time it is used: p@ss
    // goes into the URL as p%40ss.
    rememberedPassword = "p@ss";
    // The assignment resets the text and passes the same string on, since the parse before has
    // written to it.
    ASSERT_EQ(ParseUrl(second = "ftp://ann@h/g", other, true), 0);
    EXPECT_EQ(other.storedForm, "ftp://ann:p%40ss@h/g\r\n");
    EXPECT_EQ(headless::opened_dialogs().size(), 1u);

    // An empty remembered password is used as it is, giving "ann:@", although the dialog itself
    // refuses an empty field.
    rememberedPassword.clear();
    ASSERT_EQ(ParseUrl(second = "ftp://ann@h/g", other, true), 0);
    EXPECT_EQ(other.storedForm, "ftp://ann:@h/g\r\n");
    EXPECT_EQ(headless::opened_dialogs().size(), 1u);
}

TEST_F(PasswordDialogTest, url_with_password_or_without_user_asks_nothing) {
    // No script is queued, so a dialog would count as closed by the user and the parse would
    // return -1. The loop copies each string because ParseUrl writes to its argument.
    for (std::string typed : {"ftp://ann:pw@h/f", "ftp://h/f", "ftp://:pw@h/f"}) {
        ASSERT_EQ(ParseUrl(typed, url, false), 0);
    }
    EXPECT_TRUE(headless::opened_dialogs().empty());
}

TEST_F(PasswordDialogTest, dialog_shows_template_controls) {
    std::string caption;
    DWORD passwordStyle = 0;
    bool buttons = false;
    // The window is looked at from inside a script step because it exists only while AskPassword
    // is running.
    headless::script_dialog("USERNAME", {[&](HWND dialog) {
                                             char buffer[64] = {};
                                             GetWindowText(dialog, buffer, sizeof buffer);
                                             caption = buffer;
                                             passwordStyle = static_cast<DWORD>(
                                                 GetWindowLong(GetDlgItem(dialog, IDC_PASSWORD), GWL_STYLE));
                                             buttons = GetDlgItem(dialog, IDC_PASSWORD_OK) != nullptr &&
                                                       GetDlgItem(dialog, IDC_PASSWORD_CANCEL) != nullptr;
                                         },
                                         press(IDC_PASSWORD_CANCEL)});
    EXPECT_EQ(AskPassword("h", url.urlPassword), 0);
    EXPECT_EQ(caption, "Enter your password");
    EXPECT_TRUE(passwordStyle & ES_PASSWORD);
    EXPECT_TRUE(buttons);
}

}  // namespace
