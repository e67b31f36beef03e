// ShellExecute against a stand-in xdg-mime on PATH, and the bounded program runner under it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/messages.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "platform/testing.h"
#include "tests/support/temp_folder.h"

namespace {

// Knows a program for *.txt only, and says what it was asked in asked.log.
const char* const FAKE_XDG_MIME = R"(#!/bin/sh
echo "$2 $3" >> "${0%/*}/asked.log"
case "$2" in
  filetype) case "$3" in *.txt) echo text/plain ;; *) echo application/octet-stream ;; esac ;;
  default) [ "$3" = text/plain ] && echo editor.desktop ;;
esac
exit 0
)";

class ShellExecuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        // A hook left in place would answer instead of the script.
        set_association_check_for_test(nullptr);
        const char* path = std::getenv("PATH");
        // The text is copied before setenv, which may invalidate the pointer from getenv. A
        // missing PATH is kept as an empty text, since a std::string can't be built from null.
        savedPath = path ? path : "";
        std::filesystem::create_directory(bin());
        std::filesystem::create_directory(docs());
        setenv("PATH", bin().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        platform_reset_for_test();
    }

    std::string bin() const { return folder.path("bin"); }
    // docs() is the folder itself and docs("a.txt") a file in it.
    std::string docs(const std::string& name = "") const {
        return folder.path("docs") + (name.empty() ? "" : "/" + name);
    }
    // The file needs its execute bits to be found as a program. The script uses nothing but shell
    // built-ins and an absolute /bin/sh, so it runs although PATH holds only this folder.
    void install_xdg_mime() const {
        write_file(bin() + "/xdg-mime", FAKE_XDG_MIME);
        chmod((bin() + "/xdg-mime").c_str(), 0755);
    }
    // An empty directory is passed as null. The returned handle is read as a number: above 32
    // means success, lower values are error codes.
    uintptr_t open(const std::string& file, const std::string& directory) const {
        return index_from_handle(ShellExecute(nullptr, "open", file.c_str(), nullptr,
                                              directory.empty() ? nullptr : directory.c_str(), SW_SHOW));
    }

    TempFolder folder;
    std::string savedPath;
};

TEST_F(ShellExecuteTest, associated_type_is_opened_with_xdg_open_and_the_full_path) {
    install_xdg_mime();
    write_file(docs("a.txt"), "x");
    // The directory goes in as a DOS path and the name is relative, yet both the script and
    // xdg-open must get the joined native path.
    EXPECT_GT(open("a.txt", native_to_dos(docs())), 32u);
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", docs("a.txt")}}));
    EXPECT_EQ(read_file(bin() + "/asked.log"), "filetype " + docs("a.txt") + "\ndefault text/plain\n");
}

TEST_F(ShellExecuteTest, name_reaches_the_programs_as_one_argument) {
    install_xdg_mime();
    // The blank, semicolon, command substitution and quotes would be split or expanded by a shell,
    // so the name must arrive as a single, unchanged element.
    const std::string name = "a b;$(touch pwned)'\".txt";
    write_file(docs(name), "x");
    EXPECT_GT(open(docs(name), ""), 32u);
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", docs(name)}}));
    EXPECT_FALSE(std::filesystem::exists(docs("pwned")));
}

TEST_F(ShellExecuteTest, relative_name_never_looks_like_an_option) {
    install_xdg_mime();
    write_file(docs("-n.txt"), "x");
    char cwd[4096];
    std::string previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(chdir(docs().c_str()), 0);
    // The result is stored and checked later, so that the working directory is restored before any
    // expectation on it. The expected "./" keeps xdg-open from reading "-n.txt" as an option.
    uintptr_t result = open("-n.txt", "");
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_GT(result, 32u);
    EXPECT_EQ(headless::launched_programs(),
              (std::vector<std::vector<std::string>>{{"xdg-open", "./-n.txt"}}));
}

TEST_F(ShellExecuteTest, failures_give_their_codes_and_start_nothing) {
    write_file(docs("a.bin"), "x");
    write_file(docs("a.txt"), "x");
    // This call must come before install_xdg_mime, as the same file would open afterwards.
    EXPECT_EQ(open("a.txt", native_to_dos(docs())), SE_ERR_NOASSOC);  // no xdg-mime at all
    install_xdg_mime();
    EXPECT_EQ(open("a.bin", native_to_dos(docs())), SE_ERR_NOASSOC);  // type without a program
    EXPECT_EQ(open("gone.txt", native_to_dos(docs())), SE_ERR_FNF);
    EXPECT_EQ(open("", native_to_dos(docs())), SE_ERR_FNF);
    // a.txt has an associated program by now, so the verb "print" alone causes this failure.
    EXPECT_EQ(
        index_from_handle(ShellExecute(nullptr, "print", docs("a.txt").c_str(), nullptr, nullptr, SW_SHOW)),
        SE_ERR_NOASSOC);
    EXPECT_TRUE(headless::launched_programs().empty());
}

TEST_F(ShellExecuteTest, hook_replaces_the_desktop) {
    write_file(docs("a.bin"), "x");
    std::string asked;
    // The script is not installed and a.bin has no program in it anyway, so success can come from
    // the hook only. The hook captures a local by reference and therefore has to be removed before
    // the test ends.
    set_association_check_for_test([&](const std::string& path) {
        asked = path;
        return true;
    });
    EXPECT_GT(open("a.bin", native_to_dos(docs())), 32u);
    EXPECT_EQ(asked, docs("a.bin"));
    set_association_check_for_test(nullptr);
}

TEST_F(ShellExecuteTest, program_output_collects_output_and_exit_status) {
    setenv("PATH", savedPath.c_str(), 1);
    // The old content shows that output is replaced, not appended to.
    std::string output = "stale";
    // printf receives a backslash and an n, and turns them into the newline expected below.
    EXPECT_TRUE(program_output({"printf", "a\\nb"}, 5000, output));
    EXPECT_EQ(output, "a\nb");
    // A program that runs but exits with a non-zero status counts as a failure, as do a missing
    // program and an empty argument list.
    EXPECT_FALSE(program_output({"false"}, 5000, output));
    EXPECT_FALSE(program_output({"no-such-program-here"}, 5000, output));
    EXPECT_EQ(output, "");
    EXPECT_FALSE(program_output({}, 5000, output));
}

TEST_F(ShellExecuteTest, program_output_kills_a_program_that_overruns_its_bound) {
    setenv("PATH", savedPath.c_str(), 1);
    std::string output;
    // Two runs bounded at 200 ms take about 400 ms. The limit of 10000 ms leaves room for a slow
    // machine but is still below a single 30-second sleep, so waiting for either program fails the
    // test.
    uint64_t start = monotonic_milliseconds();
    EXPECT_FALSE(program_output({"sleep", "30"}, 200, output));
    // One that closes its output but keeps running is bounded too.
    EXPECT_FALSE(program_output({"sh", "-c", "exec >&-; sleep 30"}, 200, output));
    EXPECT_LT(monotonic_milliseconds() - start, 10000u);
}

}  // namespace
