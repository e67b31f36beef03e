// The New dialog in the running program: a typed text that is no URL is refused with a word in the
// main window's status line, and the dialog stays for a correction.
#include <gtest/gtest.h>

#include "resources/dialogs/new_ids.h"
#include "tests/support/app_fixture.h"

namespace {

using NewDialogMessageTest = AppFixture;

TEST_F(NewDialogMessageTest, a_text_that_is_no_url_is_refused_with_the_reason_in_the_status_line) {
    ASSERT_NE(start(), nullptr);
    std::string said;
    headless::script_dialog("NEW",
                            {headless::set_item_text(IDC_NEW_URL_EDIT, "gopher://h/x"), headless::press(IDOK),
                             [&](HWND) { said = shown_list_status(); }, headless::press(IDCANCEL)});
    SendMessage(mainWindow, WM_COMMAND, CMD_NEW, 0);
    EXPECT_EQ(said, "Scheme not supported: gopher (http, https and ftp are)");
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(shown_list_status(), "Scheme not supported: gopher (http, https and ftp are)")
        << "the word stays until the next change of the list";
}

}  // namespace
