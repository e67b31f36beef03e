// URLs on the command line: added to the receive list by the new window, or handed to the window
// already running on the same program directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/gui/gui_fixture.h"

namespace {

class CommandLineUrlsTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before going on.
        if (IsSkipped()) {
            return;
        }
        ASSERT_EQ(::mkdir(runtimeDir.c_str(), 0700), 0);
    }

    // quorbel started in `directory` with the test's display and runtime folder.
    std::unique_ptr<TestProcess> start_in(const std::string& directory, const std::vector<std::string>& urls,
                                          const std::string& output) {
        std::vector<std::string> argv{QUORBEL_BINARY, "--profile", folder.path("p.ini")};
        // The URLs follow the profile option as plain arguments, in the order given.
        argv.insert(argv.end(), urls.begin(), urls.end());
        return TestProcess::start(argv, directory,
                                  {"DISPLAY=" + server->display(), "XDG_RUNTIME_DIR=" + runtimeDir}, output);
    }

    // quorbel --headless with `args` in the program directory, against the running window.
    std::unique_ptr<TestProcess> batch(const std::vector<std::string>& args, const std::string& output) {
        std::vector<std::string> argv{QUORBEL_BINARY, "--headless", "--profile", folder.path("p.ini")};
        argv.insert(argv.end(), args.begin(), args.end());
        return TestProcess::start(argv, folder.path(), {"XDG_RUNTIME_DIR=" + runtimeDir}, output);
    }

    // Set from `folder`, a member of the base class and so already constructed here.
    std::string runtimeDir = folder.path("run");
};

TEST_F(CommandLineUrlsTest, each_url_is_added_as_the_new_dialog_adds_it) {
    program = start_in(folder.path(), {"http://127.0.0.1/a.bin", "no-scheme/b.bin", "FTP://127.0.0.1/c.txt"},
                       folder.path("quorbel.out"));
    ASSERT_TRUE(desk->wait_window("Quorbel", GUI_BOUND)) << program_output();
    // Nothing answers this message, yet the third URL still has to arrive below.
    EXPECT_TRUE(desk->wait_window("Message", GUI_BOUND)) << "no word about the URL that was not added";
    // The scheme was given as FTP and is expected in small letters. This is the last URL given, so
    // the wait ends when the whole command line has had its turn.
    ASSERT_TRUE(wait_file_holds("urlr.txt", "ftp://127.0.0.1/c.txt")) << read_file(folder.path("urlr.txt"));
    const std::string list = read_file(folder.path("urlr.txt"));
    // A missing first URL fails here too: find then gives npos, which is larger than any position.
    EXPECT_LT(list.find("http://127.0.0.1/a.bin"), list.find("ftp://127.0.0.1/c.txt"));
    EXPECT_EQ(list.find("b.bin"), std::string::npos);
}

TEST_F(CommandLineUrlsTest, a_later_start_hands_its_urls_to_the_window_of_its_program_directory) {
    program = start_in(folder.path(), {}, folder.path("quorbel.out"));
    ASSERT_TRUE(desk->wait_window("Quorbel", GUI_BOUND)) << program_output();

    auto second = start_in(folder.path(), {"http://127.0.0.1/handed.bin"}, folder.path("second.out"));
    // A start that is still running at the bound gives no value, which is not equal to 0.
    EXPECT_EQ(second->wait_exit(GUI_BOUND), 0) << read_file(folder.path("second.out"));
    EXPECT_TRUE(wait_file_holds("urlr.txt", "http://127.0.0.1/handed.bin")) << program_output();
    // A bound of zero asks once without waiting; no value means that the process still runs.
    EXPECT_FALSE(program->wait_exit(milliseconds(0))) << "the running window ended";

    // Another program directory is another window's business: that start opens its own.
    TempFolder other;
    // Same runtime folder as the first two starts, so only the program directory tells the windows
    // apart.
    auto third = start_in(other.path(), {"http://127.0.0.1/own.bin"}, folder.path("third.out"));
    // wait_file_holds looks only in `folder`, so the other directory needs a wait of its own.
    EXPECT_TRUE(wait_until(
        [&] { return read_file(other.path("urlr.txt")).find("own.bin") != std::string::npos; }, GUI_BOUND))
        << read_file(folder.path("third.out"));
    EXPECT_FALSE(third->wait_exit(milliseconds(0))) << read_file(folder.path("third.out"));
    EXPECT_EQ(read_file(folder.path("urlr.txt")).find("own.bin"), std::string::npos);
}

// Handed over, a URL with a line feed in it is one text, which the window refuses as a start of its
// own would, rather than two entries.
TEST_F(CommandLineUrlsTest, a_handed_over_url_with_a_line_feed_is_refused_whole) {
    program = start_in(folder.path(), {}, folder.path("quorbel.out"));
    ASSERT_TRUE(desk->wait_window("Quorbel", GUI_BOUND)) << program_output();
    auto second =
        start_in(folder.path(), {"http://127.0.0.1/a.bin\nhttp://127.0.0.1/b.bin", "http://127.0.0.1/c.bin"},
                 folder.path("second.out"));
    EXPECT_EQ(second->wait_exit(GUI_BOUND), 0) << read_file(folder.path("second.out"));
    ASSERT_TRUE(wait_file_holds("urlr.txt", "http://127.0.0.1/c.bin")) << program_output();
    EXPECT_TRUE(desk->wait_window("Message", GUI_BOUND)) << "no word about the URL that was not added";
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_EQ(list.find("a.bin"), std::string::npos) << list;
    EXPECT_EQ(list.find("b.bin"), std::string::npos) << list;
}

// The batch front-end's add goes to the window as a later start's URLs do; what would work on the
// lists itself still finds the directory in use.
TEST_F(CommandLineUrlsTest, headless_add_hands_its_urls_to_the_running_window) {
    program = start_in(folder.path(), {}, folder.path("quorbel.out"));
    ASSERT_TRUE(desk->wait_window("Quorbel", GUI_BOUND)) << program_output();

    auto add = batch({"add", "http://127.0.0.1/one.bin", "add", "ftp://ann:S3cretPw@127.0.0.1/two.zip"},
                     folder.path("add.out"));
    EXPECT_EQ(add->wait_exit(GUI_BOUND), 0) << read_file(folder.path("add.out"));
    ASSERT_TRUE(wait_file_holds("urlr.txt", "ftp://ann:S3cretPw@127.0.0.1/two.zip")) << program_output();
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_LT(list.find("one.bin"), list.find("two.zip")) << list;
    EXPECT_EQ(read_file(folder.path("add.out")).find("S3cretPw"), std::string::npos);

    auto bad = batch({"add", "http://127.0.0.1/x\ny.bin"}, folder.path("bad.out"));
    EXPECT_EQ(bad->wait_exit(GUI_BOUND), 2);
    EXPECT_NE(read_file(folder.path("bad.out"))
                  .find("not a URL that can be received: http://127.0.0.1/x\\x0ay.bin"),
              std::string::npos)
        << read_file(folder.path("bad.out"));

    auto run = batch({"add", "http://127.0.0.1/three.bin", "receive"}, folder.path("run.out"));
    EXPECT_EQ(run->wait_exit(GUI_BOUND), 2);
    EXPECT_NE(read_file(folder.path("run.out")).find("Another Quorbel is using this program directory"),
              std::string::npos)
        << read_file(folder.path("run.out"));
    EXPECT_EQ(read_file(folder.path("urlr.txt")).find("three.bin"), std::string::npos);
    EXPECT_FALSE(program->wait_exit(milliseconds(0))) << "the running window ended";
}

TEST_F(CommandLineUrlsTest, a_window_that_was_killed_leaves_nothing_that_blocks_the_next_start) {
    program = start_in(folder.path(), {}, folder.path("quorbel.out"));
    ASSERT_TRUE(desk->wait_window("Quorbel", GUI_BOUND)) << program_output();
    program.reset();  // killed: its socket file stays behind
    // Without this wait, the search for the new window at the end could find the old one.
    ASSERT_TRUE(desk->wait_window_gone("Quorbel", GUI_BOUND));

    // The output file is opened for appending, so a failure shows what both starts wrote.
    program = start_in(folder.path(), {"http://127.0.0.1/after.bin"}, folder.path("quorbel.out"));
    EXPECT_TRUE(wait_file_holds("urlr.txt", "http://127.0.0.1/after.bin")) << program_output();
    EXPECT_TRUE(desk->wait_window("Quorbel", GUI_BOUND)) << program_output();
}

}  // namespace
