// The user cancels the run while the walk asks for an entry's password.
#include <gtest/gtest.h>

#include "platform/core/text_access.h"
#include "resources/dialogs/username_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

using WalkCancelTest = AppFixture;

// Cancels while the USERNAME dialog is still open: the script's first step sends the progress
// window its button command, and the next two steps still type a password and press OK. The
// question therefore ends with a normal answer, and the walk has to stop because of the cancel
// alone.
TEST_F(WalkCancelTest, cancel_during_the_password_question_ends_the_walk_and_marks_nothing) {
    write_receive_list({"http://h/done-before", "http://ann@127.0.0.1:9/x"});
    ASSERT_NE(start(), nullptr);
    // Only the second entry is selected. Its URL names a user but no password, which is what
    // brings up the question.
    SendMessage(queueList, LB_SETSEL, TRUE, 1);
    headless::script_dialog("USERNAME",
                            {[](HWND) { SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0); },
                             headless::set_item_text(IDC_PASSWORD, "pw"), headless::press(IDC_PASSWORD_OK)});
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(TestTransfer().lookupTask, 0);
    EXPECT_EQ(TestTransfer().controlSocket, 0u) << "nothing was connected for the cancelled run";
    EXPECT_NE(list_box_text(queueList, 0).find("\tAwaiting_command\t"), std::string::npos)
        << "not the entry before";
    EXPECT_NE(list_box_text(queueList, 1).find("\tAwaiting_command\t"), std::string::npos);
}

}  // namespace
