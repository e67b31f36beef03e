// The log window on the booted program: listing, Clear, Close with RemoveLog, and Execute.
#include "ui/log_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend.h"
#include "platform/core/controls/controls.h"
#include "platform/core/text_access.h"
#include "platform/shell/shell.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"

namespace {

using headless::check_item;
using headless::DialogAction;
using headless::press;

// Runs the log window on real files: a test writes the log and perhaps a downloaded file, plays a
// list of steps in the modal window and then checks files, messages and started programs. show()
// queues the steps under the dialog name of the current mode and returns when the window has
// closed, so a script has to end with a closing step. What the window displays exists only while
// it is open, so look() copies it into the fixture's members. Execute moves the download into a
// folder of its own, asks for an association and starts the program; a failure at either point
// moves the file back.
const std::string README = "03/07/97 14:09    http://h/pub/readme.txt";
const std::string ARCHIVE = "03/07/97 14:10    ftp://h/pub/downloads.tar.gz";
const std::string OTHER = "03/07/97 14:11    http://h/x.zip";
const std::string CRLF = "\r\n";

// Everything as the headless backend does it, but no outside program can be started.
class NoLaunchBackend : public Backend {
  public:
    int message_box(HWND owner, const char* text, const char* caption, UINT flags) override {
        return inner->message_box(owner, text, caption, flags);
    }
    void beep(UINT type) override { inner->beep(type); }
    // The scripted steps reach the dialog through this call, so it has to be passed on or the
    // modal window would never be driven.
    bool act_on_modal_dialog(HWND dialog, const std::string& name) override {
        return inner->act_on_modal_dialog(dialog, name);
    }
    void dialog_opened(HWND dialog, const std::string& name) override { inner->dialog_opened(dialog, name); }
    // Reports failure and notes nothing, so the program sees a start that did not work.
    bool launch_program(const std::vector<std::string>&) override { return false; }

  private:
    std::unique_ptr<Backend> inner = make_headless_backend();
};

class LogDialogTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The folder and the profile entry naming it must exist before start(), when the program
        // reads its settings. The profile holds the path in DOS form, while the tests use the
        // native one.
        std::filesystem::create_directory(dl());
        write_profile("[Quorbel]\nDOWNLOAD=" + native_to_dos(dl()) + "\n");
        ASSERT_NE(start(), nullptr);
        // Replaces the system's lookup: it notes each path it is asked about and answers with
        // associated as it stands at that moment, so a test may change the answer after the start.
        set_association_check_for_test([this](const std::string& path) {
            checked.push_back(path);
            return associated;
        });
    }

    void TearDown() override {
        // The check captures the fixture, so it must be gone before the fixture is destroyed.
        set_association_check_for_test(nullptr);
        // One test installs a backend of its own; a fresh headless one keeps that from reaching
        // the next test.
        set_backend(make_headless_backend());
        AppFixture::TearDown();
    }

    std::string dl(const std::string& name = "") const {
        return folder.path("dl") + (name.empty() ? "" : "/" + name);
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }
    std::string log() const { return read_file(folder.path("logr.txt")); }

    // Script steps: what the list shows, and the user's clicks on its lines.
    DialogAction look() {
        // Each look() overwrites what the one before noted, so after show() the members hold the
        // state at the last look.
        return [this](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_LOG_LIST);
            shown.clear();
            for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                shown.push_back(list_box_text(list, i));
            }
            removeChecked = IsDlgButtonChecked(dialog, IDC_LOG_REMOVE) == BST_CHECKED;
            owner = GetParent(dialog);
            caption = window_text(dialog);
        };
    }
    static DialogAction click(int line, bool doubleClick = false) {
        // Line and kind of click are captured by value, because the step runs long after click()
        // has returned.
        return [=](HWND dialog) { listbox_user_click(GetDlgItem(dialog, IDC_LOG_LIST), line, doubleClick); };
    }

    void show(std::vector<DialogAction> actions) {
        // The two modes open different dialogs. A test therefore sets the mode before show(), or
        // the script would wait under the wrong name.
        headless::script_dialog(CurrentMode() == MODE_SEND ? "UPLOADLOG" : "DOWNLOG", std::move(actions));
        EXPECT_EQ(ShowLogDialog(), 0);
    }

    std::vector<std::string> shown;
    bool removeChecked = false;
    HWND owner = nullptr;
    std::string caption;
    bool associated = true;
    std::vector<std::string> checked;
};

TEST_F(LogDialogTest, each_mode_shows_its_own_log_up_to_an_empty_line) {
    // The empty line after ARCHIVE ends the listing, so OTHER is in the file but must not be
    // shown.
    write_file(folder.path("logr.txt"), README + CRLF + ARCHIVE + CRLF + CRLF + OTHER + CRLF);
    write_file(folder.path("logs.txt"), OTHER + CRLF);
    show({look(), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(shown, (std::vector<std::string>{README, ARCHIVE}));
    EXPECT_EQ(owner, mainWindow);
    EXPECT_EQ(caption, "FTP/HTTP Download Log");

    ApplyMode(MODE_SEND);
    show({look(), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(shown, std::vector<std::string>{OTHER});
    EXPECT_EQ(caption, "FTP Upload Log");
    EXPECT_EQ(headless::opened_dialogs(), (std::vector<std::string>{"DOWNLOG", "UPLOADLOG"}));
}

TEST_F(LogDialogTest, missing_log_shows_empty_list_and_creates_nothing) {
    show({look(), press(IDC_LOG_CLOSE)});
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(exists(folder.path("logr.txt")));
}

TEST_F(LogDialogTest, clear_empties_list_and_file_and_stays_open) {
    write_file(folder.path("logr.txt"), README + CRLF + OTHER + CRLF);
    // look() comes after Clear and still finds the dialog, which is what shows that Clear leaves
    // it open.
    show({press(IDC_LOG_CLEAR), look(), press(IDC_LOG_CLOSE)});
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(exists(folder.path("logr.txt")));
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, clear_that_cannot_rewrite_keeps_list_and_log) {
    write_file(folder.path("logr.txt"), README + CRLF);
    // The failure is armed from within the script, once the window is open, so that it meets the
    // rewriting of the log by Clear and not a rename made earlier.
    show({[](HWND) { kernel_fail_next_rename_for_test(); }, press(IDC_LOG_CLEAR), look(),
          press(IDC_LOG_CLOSE)});
    // The list still has its line, so it may be emptied only once the file has been rewritten.
    EXPECT_EQ(shown, std::vector<std::string>{README});
    EXPECT_EQ(log(), README + CRLF);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"error: File open error"});
}

TEST_F(LogDialogTest, download_log_close_stores_the_check_box_as_remove_log) {
    show({look(), check_item(IDC_LOG_REMOVE, true), press(IDC_LOG_CLOSE)});
    EXPECT_FALSE(removeChecked);
    // The default of -1 tells a missing entry from a stored 0. The profile and the settings in
    // memory must both change.
    EXPECT_EQ(GetProfileInt("Quorbel", "RemoveLog", -1), 1);
    EXPECT_EQ(settings.RemoveLog, 1);

    // The system menu's Close is Close too.
    show({look(), check_item(IDC_LOG_REMOVE, false),
          [](HWND dialog) { SendMessage(dialog, WM_CLOSE, 0, 0); }});
    // look() ran before the box was unchecked, so this is the state the window opened with: the 1
    // stored by the first Close.
    EXPECT_TRUE(removeChecked);
    EXPECT_EQ(GetProfileInt("Quorbel", "RemoveLog", -1), 0);
    EXPECT_EQ(settings.RemoveLog, 0);
}

TEST_F(LogDialogTest, upload_log_close_leaves_remove_log_alone) {
    // The upload window must not write the setting: storing an unticked box on Close would turn
    // this 1 into 0.
    WriteProfileString("Quorbel", "RemoveLog", "1");
    ApplyMode(MODE_SEND);
    show({press(IDC_LOG_CLOSE)});
    EXPECT_EQ(GetProfileInt("Quorbel", "RemoveLog", -1), 1);
}

TEST_F(LogDialogTest, execute_moves_the_file_into_its_folder_and_opens_it_there) {
    write_file(folder.path("logr.txt"), README + CRLF);
    write_file(dl("readme.txt"), "text");
    show({click(0), press(IDC_LOG_EXECUTE), look(), press(IDC_LOG_CLOSE)});
    EXPECT_FALSE(exists(dl("readme.txt")));
    // The folder takes its name from the file without the extension: readme.txt goes to
    // readme/readme.txt.
    EXPECT_EQ(read_file(dl("readme/readme.txt")), "text");
    // The association is asked for at the new place, so the file is moved before it is known
    // whether it can be opened.
    EXPECT_EQ(checked, std::vector<std::string>{dl("readme/readme.txt")});
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("readme/readme.txt")}}));
    EXPECT_EQ(shown, std::vector<std::string>{README});  // the check box is off: the line stays
    EXPECT_EQ(log(), README + CRLF);
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, execute_looks_for_the_short_name_of_a_long_one) {
    write_file(folder.path("logr.txt"), ARCHIVE + CRLF);
    // downloads.tar.gz is looked for under its 8.3 name: the first eight letters and the last
    // extension, which gives download.gz. The folder is named download accordingly.
    write_file(dl("download.gz"), "gz");
    // A double click does what selecting the line and pressing Execute does in the test before.
    show({click(0, true), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(read_file(dl("download/download.gz")), "gz");
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("download/download.gz")}}));
}

TEST_F(LogDialogTest, execute_with_long_names_looks_for_the_whole_decoded_name) {
    settings.LongNames = 1;
    // %20 in the URL becomes a space in the file name. Nothing is shortened, but the folder name
    // stops at the first dot: my notes, not my notes.tar.
    write_file(folder.path("logr.txt"), "03/07/97 14:10    ftp://h/pub/my%20notes.tar.gz" + CRLF);
    write_file(dl("my notes.tar.gz"), "gz");
    show({click(0, true), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(read_file(dl("my notes/my notes.tar.gz")), "gz");
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("my notes/my notes.tar.gz")}}));
}

TEST_F(LogDialogTest, execute_with_remove_checked_takes_out_only_that_line) {
    write_file(folder.path("logr.txt"), OTHER + CRLF + README + CRLF);
    write_file(dl("readme.txt"), "text");
    // A run completing while the window is open appends to the log; that record must survive.
    auto completed = [this](HWND) { write_file(folder.path("logr.txt"), log() + ARCHIVE + CRLF); };
    show({check_item(IDC_LOG_REMOVE, true), completed, click(1), press(IDC_LOG_EXECUTE), look(),
          press(IDC_LOG_CLOSE)});
    EXPECT_EQ(shown, std::vector<std::string>{OTHER});
    // The list was filled when the window opened and does not know ARCHIVE. The line is therefore
    // taken out of the log as it stands on disk; writing the list back would lose the new record.
    EXPECT_EQ(log(), OTHER + CRLF + ARCHIVE + CRLF);
    EXPECT_EQ(headless::launched_programs().size(), 1u);
}

TEST_F(LogDialogTest, no_association_warns_and_moves_the_file_back) {
    associated = false;
    write_file(folder.path("logr.txt"), README + CRLF);
    write_file(dl("readme.txt"), "text");
    // The box is ticked on purpose: the line must stay all the same, as it is removed only when
    // the program was started.
    show({check_item(IDC_LOG_REMOVE, true), click(0), press(IDC_LOG_EXECUTE), look(), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{"Warning: No executable is associated with this file type"});
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    // The warning belongs to a window other than the main one, since the log window is still open
    // at that point.
    EXPECT_NE(headless::message_boxes()[0].owner, mainWindow);
    EXPECT_TRUE(headless::message_boxes()[0].flags & MB_TASKMODAL);
    EXPECT_EQ(read_file(dl("readme.txt")), "text");
    // Only the file goes back; the folder made for it stays behind, empty.
    EXPECT_TRUE(std::filesystem::is_directory(dl("readme")));
    EXPECT_FALSE(exists(dl("readme/readme.txt")));
    EXPECT_TRUE(headless::launched_programs().empty());
    EXPECT_EQ(shown, std::vector<std::string>{README});
    EXPECT_EQ(log(), README + CRLF);
}

TEST_F(LogDialogTest, program_that_cannot_start_fails_to_run_and_moves_the_file_back) {
    // The association check still answers yes here, so Execute gets as far as the start itself,
    // and the message differs from the one for a missing association.
    set_backend(std::make_unique<NoLaunchBackend>());
    write_file(folder.path("logr.txt"), README + CRLF);
    write_file(dl("readme.txt"), "text");
    show({click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Warning: Failed to run"});
    EXPECT_EQ(read_file(dl("readme.txt")), "text");
    EXPECT_FALSE(exists(dl("readme/readme.txt")));
}

TEST_F(LogDialogTest, missing_file_fails_to_run) {
    write_file(folder.path("logr.txt"), README + CRLF);
    // No file was put into the download folder, so the move has nothing to work on. The user sees
    // the same message as for a failed start, and no start is tried.
    show({click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Warning: Failed to run"});
    EXPECT_TRUE(headless::launched_programs().empty());
}

// A URL ending in '/' was stored as the directory's page, index.htm, and is opened as such.
TEST_F(LogDialogTest, execute_needs_a_selected_line_and_opens_a_directory_page_as_index_htm) {
    write_file(folder.path("logr.txt"), "03/07/97 14:09    http://h/" + CRLF);
    write_file(dl("index.htm"), "page");
    // The first Execute, with nothing selected, does nothing: one program is started in all.
    show({press(IDC_LOG_EXECUTE), click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("index/index.htm")}}));
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, upload_log_ignores_double_clicks) {
    ApplyMode(MODE_SEND);
    write_file(folder.path("logs.txt"), README + CRLF);
    // The file the line names is present, so a double click that did work would move it and leave
    // a readme folder.
    write_file(dl("readme.txt"), "text");
    show({click(0, true), press(IDC_LOG_CLOSE)});
    EXPECT_TRUE(exists(dl("readme.txt")));
    EXPECT_FALSE(exists(dl("readme")));
    EXPECT_TRUE(headless::launched_programs().empty());
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, help_opens_context_50) {
    show({press(IDC_LOG_HELP), press(IDC_LOG_CLOSE)});
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    // Help is opened as an outside program too; its last argument ends with the context number as
    // an anchor.
    EXPECT_TRUE(headless::launched_programs()[0].back().ends_with("#context-50"));
}

}  // namespace
