// The syntax check of the login scripts: each fault stops it at its line with one message box.
#include "script/script_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"
#include "tests/support/named_case.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"

namespace {

// gtest builds a new fixture object for each test. The tests compare the whole list of boxes and
// the beep count, so both must start out empty; the reset before and after keeps one test's boxes
// out of the next.
class ScriptSyntaxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        FreshTestTransfer();
        // Set after FreshTestTransfer(), which would otherwise undo it. With this protocol the
        // check reads pxftp.txt, the file that check() writes.
        TestTransfer().protocol = PROTOCOL_FTP;
    }
    void TearDown() override {
        platform_reset_for_test();
        FreshTestTransfer();
    }

    // Ends in a backslash so that a file name can follow directly; the check is given a DOS path,
    // not the native one.
    std::string prefix() const { return native_to_dos(folder.path()) + "\\"; }

    // Writes the script under the FTP name, so it fits only while the protocol is PROTOCOL_FTP. A
    // test that needs the file to be missing, or a real owner window, calls CheckScriptSyntax
    // itself.
    int check(const std::string& script, BOOL showCompletion = TRUE) {
        write_file(folder.path("pxftp.txt"), script);
        return CheckScriptSyntax(nullptr, prefix(), TestTransfer().protocol, showCompletion);
    }

    // "caption: text" of every box shown, in order.
    static std::vector<std::string> boxes() {
        // One flat list lets a single comparison cover the number of boxes, their order, captions
        // and texts.
        std::vector<std::string> shown;
        for (const auto& box : headless::message_boxes()) {
            shown.push_back(box.caption + ": " + box.text);
        }
        return shown;
    }

    TempFolder folder;
};

// The base is the first element of the aggregate, so the first string in a case's braces becomes
// its name. gtest puts that name into the test's name: it must be unique and hold only letters,
// digits and underscores.
struct SyntaxCase : NamedCase {
    std::string script;
    // 0 for a script that passes, -1 for one that does not.
    int result;
    std::string message;  // "caption: text"; a box without a caption of its own shows "Error"
};

class ScriptSyntaxCases : public ScriptSyntaxTest, public ::testing::WithParamInterface<SyntaxCase> {};

// A passing script gives one box and one beep just as a faulty one does, because check() asks for
// the completion message by default. Comparing the whole list also proves that nothing is reported
// after the first fault.
TEST_P(ScriptSyntaxCases, stops_at_the_first_fault_with_its_message) {
    const SyntaxCase& c = GetParam();
    EXPECT_EQ(check(c.script), c.result);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(headless::beep_count(), 1);
}

// Messages are compared letter by letter: "error: Missing 2" and "Error: Missing quotes 1" differ
// in caption too, and the second blank in "Error:  Illegal 1" belongs to the box's text. Line
// numbers start at 1 and count comments and empty lines, so BOGUS after four such lines is 5.
// TIMEOUT takes 60 but neither 0 nor 61; a missing number or a word is an illegal line instead.
// For the length limit, SEND, blank and quote make 6 characters, so 248 more and the closing quote
// reach 255, and 249 push that quote out.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptSyntaxCases,
    ::testing::Values(
        SyntaxCase{"exit_alone", "EXIT\r\n", 0, "Error: Script check complete"},
        SyntaxCase{"lower_case_keywords", "timeout 5\r\nsend \"a\"\r\nwaitstring \"b\"\r\nexit", 0,
                   "Error: Script check complete"},
        SyntaxCase{"full_dialogue",
                   "! proxy\r\nTIMEOUT 60\r\nWAITSTRING \"Name?\"\r\nSEND \"$SITE $PORT^M\"\r\n"
                   "WAITSTRING \"Password:\"\r\nSEND \"$PASS^M\"\r\nEXIT\r\n",
                   0, "Error: Script check complete"},
        SyntaxCase{"lines_after_exit_unread", "EXIT\r\nNONSENSE\r\n", 0, "Error: Script check complete"},
        SyntaxCase{"lf_line_ends", "! written on Linux\nSEND \"a\"\nEXIT\n", 0,
                   "Error: Script check complete"},
        SyntaxCase{"no_exit", "SEND \"a\"\r\n", -1, "Error: No exit found"},
        SyntaxCase{"empty_file", "", -1, "Error: No exit found"},
        SyntaxCase{"two_blanks_before_quote", "SEND  \"x\"\r\nEXIT\r\n", -1, "Error: Missing quotes 1"},
        SyntaxCase{"no_argument", "WAITSTRING\r\nEXIT\r\n", -1, "Error: Missing quotes 1"},
        SyntaxCase{"no_closing_quote", "SEND \"a\"\r\nWAITSTRING \"login\r\nEXIT\r\n", -1,
                   "error: Missing 2"},
        SyntaxCase{"only_the_opening_quote", "SEND \"\r\nEXIT\r\n", -1, "error: Missing 1"},
        SyntaxCase{"timeout_zero", "TIMEOUT 0\r\nEXIT\r\n", -1, "Error: Invalid timeout value"},
        SyntaxCase{"timeout_61", "TIMEOUT 61\r\nEXIT\r\n", -1, "Error: Invalid timeout value"},
        SyntaxCase{"timeout_negative", "TIMEOUT -5\r\nEXIT\r\n", -1, "Error: Invalid timeout value"},
        SyntaxCase{"timeout_huge", "TIMEOUT 99999999999999\r\nEXIT\r\n", -1, "Error: Invalid timeout value"},
        SyntaxCase{"timeout_60", "TIMEOUT 60\r\nEXIT\r\n", 0, "Error: Script check complete"},
        SyntaxCase{"timeout_without_number", "TIMEOUT\r\nEXIT\r\n", -1, "Error:  Illegal 1 in script file"},
        SyntaxCase{"timeout_with_word", "TIMEOUT ten\r\nEXIT\r\n", -1, "Error:  Illegal 1 in script file"},
        SyntaxCase{"unknown_keyword", "SEND \"a\"\r\nTYPE \"b\"\r\nEXIT\r\n", -1,
                   "Error:  Illegal 2 in script file"},
        SyntaxCase{"blank_line_is_no_empty_line", " \r\nEXIT\r\n", -1, "Error:  Illegal 1 in script file"},
        SyntaxCase{"comments_and_empty_lines_count", "! one\r\n\r\n!three\r\n\r\nBOGUS\r\n", -1,
                   "Error:  Illegal 5 in script file"},
        // A line keeps 255 characters: one more cuts off the closing quote, and the rest of a long
        // line is no line of its own.
        SyntaxCase{"send_of_255_characters", "SEND \"" + std::string(248, 'x') + "\"\r\nEXIT\r\n", 0,
                   "Error: Script check complete"},
        SyntaxCase{"send_of_256_characters", "\r\nSEND \"" + std::string(249, 'x') + "\"\r\nEXIT\r\n", -1,
                   "error: Missing 2"},
        SyntaxCase{"rest_of_long_line_skipped", "! " + std::string(300, 'x') + "\r\nEXIT\r\n", 0,
                   "Error: Script check complete"}),
    CaseName());

// The flag governs the box and the beep together: the same script gives one of each in the case
// exit_alone, where the flag is TRUE.
TEST_F(ScriptSyntaxTest, a_passing_check_is_silent_without_the_completion_flag) {
    EXPECT_EQ(check("EXIT\r\n", FALSE), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(headless::beep_count(), 0);
}

// Failing to open the file does not end the check. It goes on as with an empty script, hence the
// second box, the same one that the case empty_file gets.
TEST_F(ScriptSyntaxTest, a_missing_file_shows_file_open_error_then_no_exit_found) {
    EXPECT_EQ(CheckScriptSyntax(nullptr, prefix(), TestTransfer().protocol, TRUE), -1);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Error: File open error", "Error: No exit found"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, UINT{MB_TASKMODAL | MB_ICONSTOP});
}

TEST_F(ScriptSyntaxTest, the_protocol_chooses_the_http_or_the_ftp_script) {
    // The two files have opposite outcomes, so the result alone tells which one was read.
    write_file(folder.path("pxftp.txt"), "BOGUS\r\n");
    write_file(folder.path("pxhttp.txt"), "EXIT\r\n");
    TestTransfer().protocol = PROTOCOL_HTTP;
    EXPECT_EQ(CheckScriptSyntax(nullptr, prefix(), TestTransfer().protocol, TRUE), 0);
    TestTransfer().protocol = PROTOCOL_FTP;
    EXPECT_EQ(CheckScriptSyntax(nullptr, prefix(), TestTransfer().protocol, TRUE), -1);
}

TEST_F(ScriptSyntaxTest, messages_are_task_modal_and_owned_by_the_window) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "SettingsStandIn";
    RegisterClass(&wc);
    HWND dialog =
        CreateWindow("SettingsStandIn", "Setting", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // The script has no EXIT either, but the check stops at the bad timeout, so a single box is
    // expected.
    write_file(folder.path("pxftp.txt"), "TIMEOUT 0\r\n");
    EXPECT_EQ(CheckScriptSyntax(dialog, prefix(), TestTransfer().protocol, TRUE), -1);
    // An ASSERT, because the lines below index the first box and must not run when there is none.
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(headless::message_boxes()[0].owner, dialog);
    EXPECT_EQ(headless::message_boxes()[0].flags, UINT{MB_TASKMODAL | MB_ICONEXCLAMATION});
}

}  // namespace
