// The options dialog: the two repeat counts, shown from the profile and written back on OK.
#include "ui/options_dialog.h"

#include <gtest/gtest.h>

#include "platform/core/text_access.h"
#include "resources/dialogs/options_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "transfer/run_commands.h"

namespace {

using headless::DialogAction;
using headless::press;
using headless::set_item_text;

// Copies of what the dialog showed, taken while it was open, since its windows can no longer be
// asked once ShowOptionsDialog has returned.
struct Seen {
    std::string download;
    std::string upload;
    HWND owner = nullptr;
    std::string caption;
};

// The step writes through the reference while the dialog runs, so the caller's Seen must live
// until ShowOptionsDialog returns.
DialogAction look(Seen& seen) {
    return [&seen](HWND dialog) {
        seen.download = dialog_item_text(dialog, IDC_OPTIONS_CYCLE_DOWNLOAD);
        seen.upload = dialog_item_text(dialog, IDC_OPTIONS_CYCLE_UPLOAD);
        seen.owner = GetParent(dialog);
        seen.caption = window_text(dialog);
    };
}

class OptionsDialogTest : public AppFixture {};

TEST_F(OptionsDialogTest, opens_with_the_profile_counts_and_cancel_writes_nothing) {
    write_profile("[Quorbel]\nCycleDownload=2\nCycleUpload=-3\n");
    ASSERT_NE(start(), nullptr);
    // Makes the running setting differ from the profile. The dialog then shows 2 and not 9, which
    // proves that it reads the profile again on opening, and the setting is back at 2 even after a
    // cancel.
    settings.CycleDownload = 9;
    Seen seen;
    headless::script_dialog("OPTIONS",
                            {look(seen), set_item_text(IDC_OPTIONS_CYCLE_DOWNLOAD, "7"), press(IDCANCEL)});
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 0);
    EXPECT_EQ(seen.caption, "Options..");
    EXPECT_EQ(seen.owner, mainWindow);
    EXPECT_EQ(seen.download, "2");
    EXPECT_EQ(seen.upload, "0") << "a negative count makes no repeat pass";
    EXPECT_EQ(settings.CycleDownload, 2) << "the values read on opening stay";
    EXPECT_EQ(profile_value("CycleDownload"), "2");
    // The 0 shown for -3 is only a display value; cancelling leaves the profile's own text as it
    // was.
    EXPECT_EQ(profile_value("CycleUpload"), "-3");
}

TEST_F(OptionsDialogTest, ok_stores_each_count_in_the_profile_and_the_running_settings) {
    ASSERT_NE(start(), nullptr);
    struct Case {
        const char* typed;
        int stored;
    };
    // Covers both ends of the range, 0 and 32767, and a number with blanks around it: " 7 " is
    // accepted and stored as 7, without the blanks.
    for (const Case& c : {Case{"3", 3}, Case{"0", 0}, Case{" 7 ", 7}, Case{"32767", 32767}}) {
        headless::script_dialog("OPTIONS", {set_item_text(IDC_OPTIONS_CYCLE_DOWNLOAD, c.typed),
                                            set_item_text(IDC_OPTIONS_CYCLE_UPLOAD, c.typed), press(IDOK)});
        EXPECT_EQ(ShowOptionsDialog(mainWindow), 1) << c.typed;
        EXPECT_EQ(settings.CycleDownload, c.stored) << c.typed;
        EXPECT_EQ(settings.CycleUpload, c.stored) << c.typed;
        EXPECT_EQ(profile_value("CycleDownload"), std::to_string(c.stored)) << c.typed;
        EXPECT_EQ(profile_value("CycleUpload"), std::to_string(c.stored)) << c.typed;
    }
    EXPECT_TRUE(headless::message_boxes().empty());
}

// What a field may not hold is named in a message, the caret goes to that field with its text
// selected, the dialog stays open and nothing is stored.
TEST_F(OptionsDialogTest, a_value_a_field_may_not_hold_is_refused_where_it_was_typed) {
    write_profile("[Quorbel]\nCycleDownload=2\nStallTimeout=60\n");
    ASSERT_NE(start(), nullptr);
    // Taken after the start, so that the later comparisons of the whole file show only what the
    // dialog itself writes.
    const std::string before = read_file(folder.path("win.ini"));
    struct Case {
        int field;
        const char* typed;
        const char* message;
    };
    const char* cycles = "The number of download cycles is a number from 0 to 32767";
    const char* seconds = "The seconds without data are a number from 0 to 32767";
    // Besides plain non-numbers, the cases hold values that a narrower integer would turn into
    // allowed ones: 65537 cut to 16 bits is 1, and 4294967296 cut to 32 bits is 0. Others lie just
    // past a limit, such as 256 for the folder levels and 2147483648 for the speed.
    const Case cases[] = {
        {IDC_OPTIONS_CYCLE_DOWNLOAD, "-1", cycles},
        {IDC_OPTIONS_CYCLE_DOWNLOAD, "abc", cycles},
        {IDC_OPTIONS_CYCLE_DOWNLOAD, "", cycles},
        {IDC_OPTIONS_CYCLE_DOWNLOAD, "40000", cycles},
        {IDC_OPTIONS_CYCLE_DOWNLOAD, "2x", cycles},
        {IDC_OPTIONS_CYCLE_UPLOAD, "65537", "The number of upload cycles is a number from 0 to 32767"},
        {IDC_OPTIONS_SPEED_LIMIT, "2147483648", "The speed limit is a number of KiB/s from 0 to 2147483647"},
        {IDC_OPTIONS_SPEED_LIMIT, "4294967296", "The speed limit is a number of KiB/s from 0 to 2147483647"},
        {IDC_OPTIONS_STALL_TIMEOUT, "99999999999", seconds},
        {IDC_OPTIONS_STALL_TIMEOUT, "-5", seconds},
        {IDC_OPTIONS_FOLDER_DEPTH, "256", "The folder levels are a number from 0 to 255"},
    };
    for (const Case& c : cases) {
        // The recorded boxes add up over the cases, so each case compares with the count before it
        // and expects exactly one more.
        const size_t boxes = headless::message_boxes().size();
        int focused = 0;
        LRESULT selection = 0;
        bool open = false;
        // The third step looks at the dialog after the refused OK and before the cancel, the only
        // time when focus and selection can be read. The cancel then ends the dialog with result
        // 0.
        headless::script_dialog("OPTIONS", {set_item_text(c.field, c.typed), press(IDOK),
                                            [&](HWND dialog) {
                                                open = IsWindow(dialog) != 0;
                                                focused = GetDlgCtrlID(GetFocus());
                                                selection =
                                                    SendDlgItemMessage(dialog, c.field, EM_GETSEL, 0, 0);
                                            },
                                            press(IDCANCEL)});
        EXPECT_EQ(ShowOptionsDialog(mainWindow), 0) << c.typed;
        ASSERT_EQ(headless::message_boxes().size(), boxes + 1) << c.typed;
        EXPECT_EQ(headless::message_boxes().back().caption + ": " + headless::message_boxes().back().text,
                  std::string("Error: ") + c.message);
        EXPECT_TRUE(open);
        EXPECT_EQ(focused, c.field) << c.typed;
        // EM_GETSEL returns the start of the selection in the low word and the end in the high
        // word. For "abc" that is MAKELONG(0, 3), the whole text; for the empty text it is 0.
        EXPECT_EQ(selection, MAKELONG(0, std::string(c.typed).size())) << c.typed;
        EXPECT_EQ(read_file(folder.path("win.ini")), before) << c.typed;
        EXPECT_EQ(settings.CycleDownload, 2);
        EXPECT_EQ(settings.StallTimeout, 60);
    }
}

// Two different numbers are needed to notice swapped fields, which a test typing the same text
// into both could not.
TEST_F(OptionsDialogTest, the_two_fields_are_kept_apart) {
    ASSERT_NE(start(), nullptr);
    headless::script_dialog("OPTIONS", {set_item_text(IDC_OPTIONS_CYCLE_DOWNLOAD, "1"),
                                        set_item_text(IDC_OPTIONS_CYCLE_UPLOAD, "4"), press(IDOK)});
    ShowOptionsDialog(mainWindow);
    EXPECT_EQ(settings.CycleDownload, 1);
    EXPECT_EQ(settings.CycleUpload, 4);
    EXPECT_EQ(profile_value("CycleDownload"), "1");
    EXPECT_EQ(profile_value("CycleUpload"), "4");
}

TEST_F(OptionsDialogTest, the_next_run_makes_the_new_number_of_repeat_passes) {
    // The server must be running before the list is written, because the list holds its URL. It
    // answers 404, so the entry never succeeds and stays due for each repeat pass.
    CannedHttpServer server("HTTP/1.0 404 Not Found\r\n\r\n");
    ASSERT_NE(server.port(), 0);
    write_receive_list({server.url("/a")});
    ASSERT_NE(start(), nullptr);
    // With one entry in the list, a count of 2 means 1 + 2 = 3 connections: the count is of
    // repeats, not of passes in total.
    headless::script_dialog("OPTIONS", {set_item_text(IDC_OPTIONS_CYCLE_DOWNLOAD, "2"), press(IDOK)});
    ShowOptionsDialog(mainWindow);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(server.connections(), 3) << "the first pass and two repeat passes, each failing";
}

TEST_F(OptionsDialogTest, help_opens_the_page_on_scheduling_and_repeat_passes) {
    ASSERT_NE(start(), nullptr);
    headless::script_dialog("OPTIONS", {press(IDC_OPTIONS_HELP), press(IDCANCEL)});
    ShowOptionsDialog(mainWindow);
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    // The page is looked for in the last launch argument, anywhere in it, so the text around the
    // context number is left open.
    EXPECT_NE(headless::launched_programs()[0].back().find("#context-40"), std::string::npos);
}

TEST_F(OptionsDialogTest, the_folder_depth_shows_its_default_or_the_profiles_bounded_value_and_ok_stores_it) {
    struct Case {
        const char* profile;
        const char* shown;
    };
    // An empty profile section gives the default 10. Values outside 0 to 255 are moved to the
    // nearer limit when shown, 9999 to 255 and -4 to 0, whereas the same numbers typed into the
    // field would be refused.
    for (const Case& c : {Case{"", "10"}, Case{"FolderDepth=3\n", "3"}, Case{"FolderDepth=9999\n", "255"},
                          Case{"FolderDepth=-4\n", "0"}}) {
        write_profile(std::string("[Quorbel]\n") + c.profile);
        // The program starts once, after the first profile is written. Later rounds change the
        // profile under the running program, which works because each opening of the dialog reads
        // it afresh.
        if (mainWindow == nullptr) {
            ASSERT_NE(start(), nullptr);
        }
        std::string shown;
        headless::script_dialog(
            "OPTIONS", {[&](HWND dialog) { shown = dialog_item_text(dialog, IDC_OPTIONS_FOLDER_DEPTH); },
                        press(IDCANCEL)});
        ShowOptionsDialog(mainWindow);
        EXPECT_EQ(shown, c.shown) << c.profile;
    }
    // The profile still holds -4 from the last round, so the 2 found afterwards can only come from
    // this OK.
    headless::script_dialog("OPTIONS", {set_item_text(IDC_OPTIONS_FOLDER_DEPTH, "2"), press(IDOK)});
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 1);
    EXPECT_EQ(profile_value("FolderDepth"), "2");
    EXPECT_EQ(settings.FolderDepth, 2);
}

TEST_F(OptionsDialogTest, the_stall_timeout_shows_its_default_and_ok_stores_what_is_typed) {
    ASSERT_NE(start(), nullptr);
    std::string shown;
    headless::script_dialog(
        "OPTIONS",
        {[&](HWND dialog) { shown = dialog_item_text(dialog, IDC_OPTIONS_STALL_TIMEOUT); }, press(IDCANCEL)});
    ShowOptionsDialog(mainWindow);
    // No profile entry was written for this test, so 120 is the built-in default.
    EXPECT_EQ(shown, "120");
    struct Case {
        const char* typed;
        const char* stored;
    };
    // 0 turns the time-out off.
    for (const Case& c : {Case{"30", "30"}, Case{"0", "0"}}) {
        headless::script_dialog("OPTIONS", {set_item_text(IDC_OPTIONS_STALL_TIMEOUT, c.typed), press(IDOK)});
        EXPECT_EQ(ShowOptionsDialog(mainWindow), 1) << c.typed;
        // The profile text is compared, so the 0 must be written out as a value; a missing entry
        // would bring back the default.
        EXPECT_EQ(profile_value("StallTimeout"), c.stored) << c.typed;
    }
}

}  // namespace
