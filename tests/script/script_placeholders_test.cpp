// "$PASS", "$SITE" and "$PORT" in a SEND text.
#include "script/script_placeholders.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/headless/scripted_user.h"
#include "platform/testing.h"
#include "resources/dialogs/username_ids.h"
#include "script/script_password.h"
#include "ui/password_dialog.h"

namespace {

// Each test hands a text and the fixture's URL to FillScriptPlaceholders, which edits the text in
// place and returns 0, or -1 when the password question is cancelled. The question opens inside
// that call, so a test has to queue the dialog's answers beforehand.
class ScriptPlaceholdersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        appInstance = handle_from_index<HINSTANCE>(1);
        url.host = "files.example";
        url.port = 2121;
        SetScriptPasswordQuestion(AskLoginScriptPassword);  // as the main window does at start-up
    }
    void TearDown() override {
        SetScriptPasswordQuestion(nullptr);
        platform_reset_for_test();
        appInstance = nullptr;
    }

    static void type_password(const std::string& password) {
        headless::script_dialog(
            "USERNAME", {headless::set_item_text(IDC_PASSWORD, password), headless::press(IDC_PASSWORD_OK)});
    }

    std::string fill(std::string text) {
        EXPECT_EQ(FillScriptPlaceholders(nullptr, text, url), 0);
        return text;
    }

    ParsedUrl url;
};

TEST_F(ScriptPlaceholdersTest, site_and_port_are_the_urls_own) {
    EXPECT_EQ(fill("open $SITE $PORT\r"), "open files.example 2121\r");
    EXPECT_EQ(fill("$PORT@$SITE"), "2121@files.example");
    EXPECT_TRUE(headless::opened_dialogs().empty()) << "no password asked for";
}

TEST_F(ScriptPlaceholdersTest, only_the_first_of_each_is_filled_in_and_only_as_written) {
    // The search minds case, so $site stays, and one replacement per name leaves the second $SITE
    // as it was.
    EXPECT_EQ(fill("$SITE $SITE $site"), "files.example $SITE $site");
}

TEST_F(ScriptPlaceholdersTest, the_password_is_asked_for_and_put_in_even_at_the_start) {
    type_password("s3cret");
    EXPECT_EQ(fill("$PASS^$PASS"), "s3cret^$PASS");
    EXPECT_EQ(headless::opened_dialogs(), std::vector<std::string>{"USERNAME"});
}

TEST_F(ScriptPlaceholdersTest, a_value_filled_in_is_not_searched_for_placeholders) {
    type_password("a$SITEb");
    // The order of filling matters here: were $SITE looked up after the password went in, the
    // first hit would lie inside the password and give "afiles.exampleb $SITE".
    EXPECT_EQ(fill("$PASS $SITE"), "a$SITEb files.example");
}

TEST_F(ScriptPlaceholdersTest, an_empty_password_is_refused_until_one_is_typed) {
    // The first OK finds an empty field and only beeps; the dialog stays open, so the remaining
    // actions reach the same question.
    headless::script_dialog(
        "USERNAME", {headless::press(IDC_PASSWORD_OK), headless::set_item_text(IDC_PASSWORD, "pw@host/x"),
                     headless::press(IDC_PASSWORD_OK)});
    EXPECT_EQ(fill("$PASS"), "pw@host/x") << "a script password may hold what a URL cannot";
    EXPECT_EQ(headless::beep_count(), 1);
}

TEST_F(ScriptPlaceholdersTest, cancelling_the_password_question_fails_and_keeps_the_text) {
    std::string text = "$PASS\r";
    // Called directly because fill() expects 0. No dialog answers are queued, and the question
    // then ends as cancelled.
    EXPECT_EQ(FillScriptPlaceholders(nullptr, text, url), -1);
    EXPECT_EQ(text, "$PASS\r");
}

}  // namespace
