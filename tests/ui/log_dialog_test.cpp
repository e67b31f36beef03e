// The log window on the booted program: listing, Clear, Close with RemoveLog, and Execute.
#include "ui/log_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend.h"
#include "platform/core/controls/controls.h"
#include "platform/core/text_access.h"
#include "platform/shell/shell.h"
#include "queue/queue_line.h"
#include "resources/dialogs/log_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

using headless::check_item;
using headless::DialogAction;
using headless::press;

// Log lines as the program writes them: the time, four spaces and the URL. The tests put them into
// the log file and expect the same text back in the list.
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
    bool act_on_modal_dialog(HWND dialog, const std::string& name) override {
        return inner->act_on_modal_dialog(dialog, name);
    }
    void dialog_opened(HWND dialog, const std::string& name) override { inner->dialog_opened(dialog, name); }
    // Reports a failed start for any program. The other calls go on to the headless backend, so
    // scripted dialogs and recorded message boxes work as usual.
    bool launch_program(const std::vector<std::string>&) override { return false; }

  private:
    std::unique_ptr<Backend> inner = make_headless_backend();
};

// Runs the log window by script. A test writes the log and the download folder, hands show a list
// of steps, and afterwards checks the files, the message boxes and the programs started. What look
// saw inside the dialog is kept in the members, because the dialog is gone by then.
class LogDialogTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::create_directory(dl());
        // The folder and the profile have to be there before the start, when the program reads its
        // settings.
        write_profile("[Quorbel]\nDOWNLOAD=" + native_to_dos(dl()) + "\n");
        ASSERT_NE(start(), nullptr);
        // Replaces the question whether a program is associated with a file. The test sets the
        // answer through associated, and checked keeps the paths that were asked about.
        set_association_check_for_test([this](const std::string& path) {
            checked.push_back(path);
            return associated;
        });
    }

    void TearDown() override {
        // The check refers to this fixture, so it has to go before the fixture does. The backend
        // is put back for the tests that replaced it.
        set_association_check_for_test(nullptr);
        set_backend(make_headless_backend());
        AppFixture::TearDown();
    }

    // Without a name this is the download folder itself, with a name a path inside it.
    std::string dl(const std::string& name = "") const {
        return folder.path("dl") + (name.empty() ? "" : "/" + name);
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }
    std::string log() const { return read_file(folder.path("logr.txt")); }
    // A file as a download leaves it: in the folder, and in the folder's index.
    void downloaded(const std::string& name, const std::string& url, const std::string& contents) {
        write_file(dl(name), contents);
        // Adds one line of name, tab and URL by writing the whole index again, so that several
        // calls build up one index.
        write_file(dl("urlindex.txt"), read_file(dl("urlindex.txt")) + name + "\t" + url + "\r\n");
    }

    // Script steps: what the list shows, and the user's clicks on its lines.
    DialogAction look() {
        return [this](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_LOG_LIST);
            // Emptied first, since a test may look more than once and the lines of an earlier look
            // must not remain.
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
        // Captures the line and the kind of click by value, because the step runs long after this
        // function has returned.
        return [=](HWND dialog) { listbox_user_click(GetDlgItem(dialog, IDC_LOG_LIST), line, doubleClick); };
    }

    // The name of the dialog depends on the mode, so a test switches the mode before it calls
    // this. ShowLogDialog returns when the dialog ends, so the last step has to close it.
    void show(std::vector<DialogAction> actions) {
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
    // The third record stands after an empty line, which ends the listing, so it is expected to be
    // missing from the list.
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
    show({press(IDC_LOG_CLEAR), look(), press(IDC_LOG_CLOSE)});
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(exists(folder.path("logr.txt")));
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, clear_that_cannot_rewrite_keeps_list_and_log) {
    write_file(folder.path("logr.txt"), README + CRLF);
    // The failure is set up inside the script, directly before Clear, so that no earlier rename
    // uses it up. Clear replaces the log by a rename; when that fails, neither the file nor the
    // list may have changed.
    show({[](HWND) { kernel_fail_next_rename_for_test(); }, press(IDC_LOG_CLEAR), look(),
          press(IDC_LOG_CLOSE)});
    EXPECT_EQ(shown, std::vector<std::string>{README});
    EXPECT_EQ(log(), README + CRLF);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"error: File open error"});
}

TEST_F(LogDialogTest, download_log_close_stores_the_check_box_as_remove_log) {
    show({look(), check_item(IDC_LOG_REMOVE, true), press(IDC_LOG_CLOSE)});
    EXPECT_FALSE(removeChecked);
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(GetProfileInt("Quorbel", "RemoveLog", -1), 1);
    EXPECT_EQ(settings.RemoveLog, 1);

    // The system menu's Close is Close too.
    show({look(), check_item(IDC_LOG_REMOVE, false),
          [](HWND dialog) { SendMessage(dialog, WM_CLOSE, 0, 0); }});
    // This second opening found the box checked, so the stored setting is also read back when the
    // dialog opens.
    EXPECT_TRUE(removeChecked);
    EXPECT_EQ(GetProfileInt("Quorbel", "RemoveLog", -1), 0);
    EXPECT_EQ(settings.RemoveLog, 0);
}

TEST_F(LogDialogTest, upload_log_close_leaves_remove_log_alone) {
    // Written by the test itself, so a 1 afterwards shows that closing the upload log stored
    // nothing. Storing the state of its missing check box would give 0.
    WriteProfileString("Quorbel", "RemoveLog", "1");
    ApplyMode(MODE_SEND);
    show({press(IDC_LOG_CLOSE)});
    EXPECT_EQ(GetProfileInt("Quorbel", "RemoveLog", -1), 1);
}

TEST_F(LogDialogTest, execute_moves_the_file_into_its_folder_and_opens_it_there) {
    write_file(folder.path("logr.txt"), README + CRLF);
    downloaded("readme.txt", "http://h/pub/readme.txt", "text");
    show({click(0), press(IDC_LOG_EXECUTE), look(), press(IDC_LOG_CLOSE)});
    EXPECT_FALSE(exists(dl("readme.txt")));
    EXPECT_EQ(read_file(dl("readme/readme.txt")), "text");
    // The association was asked for with the new path, so the file is moved first and checked
    // second. That is why a refusal has to move it back.
    EXPECT_EQ(checked, std::vector<std::string>{dl("readme/readme.txt")});
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("readme/readme.txt")}}));
    EXPECT_EQ(shown, std::vector<std::string>{README});  // the check box is off: the line stays
    EXPECT_EQ(log(), README + CRLF);
    EXPECT_TRUE(headless::message_boxes().empty());
}

// A later run reads the index afresh and drops the files gone from the folder, but not this one.
TEST_F(LogDialogTest, execute_opens_the_file_again_after_a_later_run) {
    write_file(folder.path("logr.txt"), README + CRLF);
    downloaded("readme.txt", "http://h/pub/readme.txt", "text");
    show({click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    ASSERT_EQ(read_file(dl("readme/readme.txt")), "text");
    // Serves one small file, enough for a real run that reads and writes the index again.
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody");
    std::string text = "http://127.0.0.1:" + std::to_string(server.port()) + "/other.bin";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    ASSERT_EQ(AddQueueEntry(text, url, CurrentMode()), 0);
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    // The progress window stays open when the work is done. The wait is for that state, and the
    // press of its button then closes the window.
    ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }));
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    ASSERT_TRUE(run_until_closed());
    ASSERT_TRUE(exists(dl("other.bin")));
    // Forgets the first start of the program, so the checks below see the second Execute only.
    headless::reset();
    show({click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    EXPECT_TRUE(headless::message_boxes().empty());
    // The path is the same as the first time: the file is found in its own folder and is not moved
    // one level deeper.
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("readme/readme.txt")}}));
    EXPECT_EQ(read_file(dl("readme/readme.txt")), "text");
}

// A name made from the URL again would be the first URL's file, or the program's own list.
TEST_F(LogDialogTest, execute_opens_the_file_the_download_really_wrote) {
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://h/a/urlr.txt", "urlr~1.txt"},
        {"http://h/b/logr.txt", "logr~1.txt"},
        {"ftp://ann:********@h/pub/pxftp.txt", "pxftp~1.txt"},
        {"http://h/longname-two.bin", "longna~1.bin"},
    };
    // Downloads go to the program's own directory here, so a wrongly guessed name would hit one of
    // the program's files.
    settings.DOWNLOAD = programDirectory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        headless::reset();
        // These files have the names that the URLs would give without a number. They are written
        // anew for each case and must still have their contents after Execute.
        for (const char* own : {"urlr.txt", "pxftp.txt", "longname.bin"}) {
            write_file(folder.path(own), std::string("own ") + own);
        }
        // Gives longname.bin to another URL, so in the last case the index has to lead to
        // longna~1.bin by the whole URL, not by a similar name.
        write_file(folder.path("urlindex.txt"), "longname.bin\thttp://h/longname-one.bin\r\n");
        std::string stored = c.url;
        if (const size_t at = stored.find("ann:********@"); at != std::string::npos) {
            // The masked user information is 13 characters long: four for the name and colon,
            // eight stars and the at sign. The index has the URL without it and the log has it
            // masked, so Execute has to match the two forms.
            stored.erase(at, 13);
        }
        write_file(folder.path(c.name), "downloaded");
        write_file(folder.path("urlindex.txt"),
                   read_file(folder.path("urlindex.txt")) + c.name + "\t" + stored + "\r\n");
        write_file(folder.path("logr.txt"), "03/07/97 14:09    " + std::string(c.url) + CRLF);
        show({click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
        const std::string name = c.name;
        // The folder is named after the file as it was written, number included: urlr~1.txt goes
        // to urlr~1/urlr~1.txt.
        const std::string base = name.substr(0, name.find('.'));
        EXPECT_EQ(read_file(folder.path(base + "/" + name)), "downloaded");
        EXPECT_EQ(headless::launched_programs(),
                  (std::vector<std::vector<std::string>>{{"xdg-open", folder.path(base + "/" + name)}}));
        for (const char* own : {"urlr.txt", "pxftp.txt", "longname.bin"}) {
            EXPECT_EQ(read_file(folder.path(own)), std::string("own ") + own);
        }
        EXPECT_EQ(log(), "03/07/97 14:09    " + std::string(c.url) + CRLF) << "the log itself stays";
        // A folder without the number would mean that the name had been made from the URL again.
        for (const char* made : {"urlr", "logr", "pxftp", "longname"}) {
            EXPECT_FALSE(exists(folder.path(made)));
        }
    }
}

// The log shows the URL with its password masked, the index keeps it without user information.
TEST_F(LogDialogTest, execute_after_a_real_download_finds_its_numbered_file) {
    CannedHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nbody");
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    for (std::string text :
         {"http://" + host + "/longname-one.bin", "http://ann:pw@" + host + "/longname-two.bin"}) {
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), 0);
        ASSERT_EQ(AddQueueEntry(text, url, CurrentMode()), 0);
    }
    SendMessage(mainWindow, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_TRUE(pump_until([] { return ProgressWindow() && !RunIsWorking(); }));
    SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
    ASSERT_TRUE(run_until_closed());
    ASSERT_TRUE(exists(dl("longna~1.bin")));
    // The second line is executed, the one whose file name cannot be worked out from its URL
    // alone.
    show({look(), click(1), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("ann:**"), std::string::npos) << shown[1];
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("longna~1/longna~1.bin")}}));
    // The file of the first line is still in its place, so the right one was moved.
    EXPECT_TRUE(exists(dl("longname.bin")));
}

TEST_F(LogDialogTest, execute_of_a_long_name_moves_it_into_the_folder_up_to_its_first_dot) {
    settings.LongNames = 1;
    write_file(folder.path("logr.txt"), "03/07/97 14:10    ftp://h/pub/my%20notes.tar.gz" + CRLF);
    downloaded("my notes.tar.gz", "ftp://h/pub/my%20notes.tar.gz", "gz");
    // A double click does the work of Execute; no button is pressed for it.
    show({click(0, true), press(IDC_LOG_CLOSE)});
    // The folder's name ends at the first dot, so my notes.tar.gz goes into my notes and not into
    // my notes.tar. The space is written as %20 in the log and the index, but as a space in the
    // file name.
    EXPECT_EQ(read_file(dl("my notes/my notes.tar.gz")), "gz");
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("my notes/my notes.tar.gz")}}));
}

TEST_F(LogDialogTest, execute_with_remove_checked_takes_out_only_that_line) {
    write_file(folder.path("logr.txt"), OTHER + CRLF + README + CRLF);
    downloaded("readme.txt", "http://h/pub/readme.txt", "text");
    // A run completing while the window is open appends to the log; that record must survive.
    auto completed = [this](HWND) { write_file(folder.path("logr.txt"), log() + ARCHIVE + CRLF); };
    show({check_item(IDC_LOG_REMOVE, true), completed, click(1), press(IDC_LOG_EXECUTE), look(),
          press(IDC_LOG_CLOSE)});
    EXPECT_EQ(shown, std::vector<std::string>{OTHER});
    EXPECT_EQ(log(), OTHER + CRLF + ARCHIVE + CRLF);
    EXPECT_EQ(headless::launched_programs().size(), 1u);
}

TEST_F(LogDialogTest, no_association_warns_and_leaves_the_file_as_it_was) {
    associated = false;
    write_file(folder.path("logr.txt"), README + CRLF);
    downloaded("readme.txt", "http://h/pub/readme.txt", "text");
    // The box for removing lines is checked, yet the line has to stay, because a line goes only
    // after its file was opened.
    show({check_item(IDC_LOG_REMOVE, true), click(0), press(IDC_LOG_EXECUTE), look(), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{"Warning: No executable is associated with this file type"});
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    // The warning belongs to a window other than the main one, as the log dialog is open in front
    // of it.
    EXPECT_NE(headless::message_boxes()[0].owner, mainWindow);
    EXPECT_TRUE(headless::message_boxes()[0].flags & MB_TASKMODAL);
    EXPECT_EQ(read_file(dl("readme.txt")), "text");
    EXPECT_FALSE(exists(dl("readme"))) << "the folder made for it goes too";
    EXPECT_TRUE(headless::launched_programs().empty());
    EXPECT_EQ(shown, std::vector<std::string>{README});
    EXPECT_EQ(log(), README + CRLF);
}

TEST_F(LogDialogTest, program_that_cannot_start_fails_to_run_and_moves_the_file_back) {
    // The association check still says yes, so this run gets past it and fails at the start of the
    // program. The file has been moved by then and has to come back, and its new folder has to go.
    set_backend(std::make_unique<NoLaunchBackend>());
    write_file(folder.path("logr.txt"), README + CRLF);
    downloaded("readme.txt", "http://h/pub/readme.txt", "text");
    show({click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Warning: Failed to run"});
    EXPECT_EQ(read_file(dl("readme.txt")), "text");
    EXPECT_FALSE(exists(dl("readme")));
}

// Gone: moved away, never indexed, or a name the index must not have given.
TEST_F(LogDialogTest, a_file_that_is_gone_is_said_to_be_and_nothing_is_made) {
    write_file(folder.path("logr.txt"), README + CRLF + OTHER + CRLF + ARCHIVE + CRLF);
    downloaded("readme.txt", "http://h/pub/readme.txt", "text");
    std::filesystem::remove(dl("readme.txt"));
    // In the folder but without a line in the index, so Execute must not take it for the download,
    // although its name fits the URL.
    write_file(dl("x.zip"), "not from the index");
    downloaded("urlindex.txt", "ftp://h/pub/downloads.tar.gz", "forged");
    show({click(0), press(IDC_LOG_EXECUTE), click(1), press(IDC_LOG_EXECUTE), click(2),
          press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    const std::string gone = "Warning: The file is no longer in the download directory";
    // One warning for each Execute, so the dialog stays open and usable after a file was not
    // found.
    EXPECT_EQ(message_texts(), (std::vector<std::string>{gone, gone, gone}));
    EXPECT_TRUE(headless::launched_programs().empty());
    EXPECT_FALSE(exists(dl("readme")));
    EXPECT_FALSE(exists(dl("x")));
    EXPECT_FALSE(exists(dl("urlindex")));
    EXPECT_EQ(read_file(dl("x.zip")), "not from the index");
}

// A URL ending in '/' was stored as the directory's page, index.htm, and is opened as such.
TEST_F(LogDialogTest, execute_needs_a_selected_line_and_opens_a_directory_page_as_index_htm) {
    write_file(folder.path("logr.txt"), "03/07/97 14:09    http://h/" + CRLF);
    // The URL has no file name to go by, so the name index.htm, and from it the folder index, can
    // come only from the index file.
    downloaded("index.htm", "http://h/", "page");
    // The first Execute, with nothing selected, does nothing: one program is started in all.
    show({press(IDC_LOG_EXECUTE), click(0), press(IDC_LOG_EXECUTE), press(IDC_LOG_CLOSE)});
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", dl("index/index.htm")}}));
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, upload_log_ignores_double_clicks) {
    ApplyMode(MODE_SEND);
    write_file(folder.path("logs.txt"), README + CRLF);
    write_file(dl("readme.txt"), "text");
    // No warning is expected either, so the double click does not even begin to look for a file.
    show({click(0, true), press(IDC_LOG_CLOSE)});
    EXPECT_TRUE(exists(dl("readme.txt")));
    EXPECT_FALSE(exists(dl("readme")));
    EXPECT_TRUE(headless::launched_programs().empty());
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(LogDialogTest, help_opens_context_50) {
    show({press(IDC_LOG_HELP), press(IDC_LOG_CLOSE)});
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    // The last argument of the started program is the help address, and its ending selects the
    // page for this dialog.
    EXPECT_TRUE(headless::launched_programs()[0].back().ends_with("#context-50"));
}

}  // namespace
