// A local folder dropped or pasted in send mode: an entry for each of its files, sent under a
// remote folder of the folder's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/shell/shell.h"
#include "queue/queue_line.h"
#include "resources/dialogs/new_ids.h"
#include "resources/dialogs/username_ids.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"
#include "ui/new_dialog.h"

namespace {

// Gives the program a folder in send mode and compares the queue records it makes with a known
// tree on disk. The suite runs its tests twice, once dropping the folder and once pasting its
// path, and both ways must give the same entries. A test starts the program, switches to send
// mode, scripts the target dialog and only then calls give; send_records reads the outcome from
// urls.txt.
constexpr WPARAM CMD_PASTE = 112;
// The literal is split because a hex escape takes in as many hex digits as follow: the c after
// \xAF and the d after \xB8 would otherwise become part of the escape.
const std::string UTF8_NAME =
    "\xC3\xBCn\xC3\xAF"
    "c\xC3\xB8"
    "d\xC3\xA9.txt";  // "ünïcødé.txt"

class FolderSendTest : public AppFixture, public ::testing::WithParamInterface<bool> {
  protected:
    // Clears the target that a test's NEW dialog left behind, so that it does not carry over into
    // the next test.
    void TearDown() override {
        targetUrl.clear();
        AppFixture::TearDown();
    }

    // Keeps the records in file order, which the tests compare as well as the contents.
    std::vector<QueueRecordFields> send_records() {
        std::vector<QueueRecordFields> records;
        const std::string file = read_file(folder.path("urls.txt"));
        for (size_t at = 0; at < file.size();) {
            const size_t end = file.find("\r\n", at);
            QueueRecordFields fields;
            SplitQueueLine(file.substr(at, end - at), fields);
            records.push_back(fields);
            at = end + 2;
        }
        return records;
    }

    // Dropped or pasted, as the test's parameter says.
    void give(const std::string& path) {
        if (GetParam()) {
            // The drop needs a pump to be handled, while the paste command is sent and has
            // finished when SendMessage returns.
            ASSERT_TRUE(drop_files_on(mainWindow, {path}));
            pump();
        } else {
            headless::set_clipboard_text(path);
            SendMessage(mainWindow, WM_COMMAND, CMD_PASTE, 0);
        }
    }

    // Scripts the answer to the NEW dialog. Call it before give, which is what makes the dialog
    // open.
    void target(const std::string& url) {
        headless::script_dialog("NEW",
                                {headless::set_item_text(IDC_NEW_URL_COMBO, url), headless::press(IDOK)});
    }

    // Queue records hold a directory in DOS form with a closing backslash, so /data/x is expected
    // as C:\data\x\.
    std::string dos(const std::string& native) { return native_to_dos(native) + "\\"; }

    // x/ with a name with spaces, a UTF-8 name, a FIFO, links inside and out, a linked folder
    // and folders below it four levels deep.
    std::string make_tree() {
        const std::string x = folder.path("x");
        // The folder deepest gets no file of its own, so the walk has to pass through it to reach
        // bottom/b.bin.
        std::filesystem::create_directories(x + "/sub/deeper/deepest/bottom");
        std::filesystem::create_directories(folder.path("outside"));
        write_file(x + "/u1.bin", "1");
        write_file(x + "/a b.txt", "2");
        write_file(x + "/" + UTF8_NAME, "3");
        write_file(x + "/sub/s.bin", "4");
        write_file(x + "/sub/deeper/d.bin", "5");
        write_file(x + "/sub/deeper/deepest/bottom/b.bin", "6");
        write_file(folder.path("outside/secret"), "7");
        // A FIFO is not a regular file, and opening one to read can block until a writer comes. It
        // must not become an entry.
        EXPECT_EQ(::mkfifo((x + "/pipe").c_str(), 0600), 0);
        // A link's relative target counts from the link's own folder, so this one leads to
        // x/u1.bin, inside the tree, and is expected as an entry under its own name.
        EXPECT_EQ(::symlink("../u1.bin", (x + "/sub/inside-link").c_str()), 0);
        EXPECT_EQ(::symlink(folder.path("outside/secret").c_str(), (x + "/out-link").c_str()), 0);
        EXPECT_EQ(::symlink(folder.path("outside").c_str(), (x + "/linked-folder").c_str()), 0);
        // This link leads back to x. Following it would walk the same tree again and again.
        EXPECT_EQ(::symlink("..", (x + "/sub/loop").c_str()), 0);
        return x;
    }
};

TEST_P(FolderSendTest, each_file_goes_under_a_remote_folder_of_the_folders_name) {
    ASSERT_NE(start(), nullptr);
    SwitchMode(MODE_SEND);
    const std::string x = make_tree();
    target("ftp://ann@h/in/");
    headless::script_dialog("USERNAME",
                            {headless::set_item_text(IDC_PASSWORD, "pw"), headless::press(IDC_PASSWORD_OK)});
    give(x);
    EXPECT_EQ(headless::opened_dialogs(), (std::vector<std::string>{"NEW", "USERNAME"}));
    std::vector<std::pair<std::string, std::string>> entries;
    for (const QueueRecordFields& record : send_records()) {
        entries.emplace_back(record.directory, record.storedUrl);
    }
    // The directories in the records are expected with symbolic links resolved, so the expectation
    // is built from the canonical path in case the temporary folder is itself reached through a
    // link.
    const std::string real = std::filesystem::canonical(x).string();
    // Seven entries: a folder's files come in byte order of their names, before those of its
    // subfolders. The UTF-8 name therefore follows u1.bin, its first byte being above ASCII. The
    // pipe, the two links that lead outside and the loop are absent.
    EXPECT_EQ(
        entries,
        (std::vector<std::pair<std::string, std::string>>{
            {dos(real), "ftp://ann:pw@h/in/x/a b.txt"},
            {dos(real), "ftp://ann:pw@h/in/x/u1.bin"},
            {dos(real), "ftp://ann:pw@h/in/x/" + UTF8_NAME},
            {dos(real + "/sub"), "ftp://ann:pw@h/in/x/sub/inside-link"},
            {dos(real + "/sub"), "ftp://ann:pw@h/in/x/sub/s.bin"},
            {dos(real + "/sub/deeper"), "ftp://ann:pw@h/in/x/sub/deeper/d.bin"},
            {dos(real + "/sub/deeper/deepest/bottom"), "ftp://ann:pw@h/in/x/sub/deeper/deepest/bottom/b.bin"},
        }));
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 7);
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_P(FolderSendTest, folder_depth_bounds_the_levels_walked) {
    // Depth counts the levels below the given folder. With 1, the files of x and x/sub are taken,
    // while x/sub/deeper, at level 2, and what lies below it are left out. The profile must be
    // written before start reads it.
    write_profile("[Quorbel]\nFolderDepth=1\n");
    ASSERT_NE(start(), nullptr);
    SwitchMode(MODE_SEND);
    const std::string x = make_tree();
    target("http://h/up/");
    give(x);
    std::vector<std::string> urls;
    for (const QueueRecordFields& record : send_records()) {
        urls.push_back(record.storedUrl);
    }
    EXPECT_EQ(urls, (std::vector<std::string>{"http://h/up/x/a b.txt", "http://h/up/x/u1.bin",
                                              "http://h/up/x/" + UTF8_NAME, "http://h/up/x/sub/inside-link",
                                              "http://h/up/x/sub/s.bin"}));
}

TEST_P(FolderSendTest, names_that_a_url_would_misread_are_encoded) {
    ASSERT_NE(start(), nullptr);
    SwitchMode(MODE_SEND);
    const std::string folderPath = folder.path("100%");
    // The names hold the characters with a meaning in URLs: % starts an escape, ? a query and # a
    // fragment. They become %25, %3F and %23 in the folder names as well as in the file name.
    std::filesystem::create_directories(folderPath + "/what?");
    write_file(folderPath + "/what?/#1", "1");
    target("ftp://h/in/");
    give(folderPath);
    const auto records = send_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].storedUrl, "ftp://h/in/100%25/what%3F/%231");
}

// The generator gives the two runs readable names. Test names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(DropAndPaste, FolderSendTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "dropped" : "pasted"; });

}  // namespace
