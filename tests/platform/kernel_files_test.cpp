/*
 * Exercises the file layer against real files in a test folder. Most tests prepare a file
 * natively, act on it through a handle or by name, then read contents, permissions or folder
 * listing natively, so the layer is not checked only against itself. Handle calls share one file
 * position, which makes the order of reads, writes and seeks part of each test. The by-name calls
 * report failure as FALSE or -1, and several tests confirm that a refused call changed nothing on
 * disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel_test_folder.h"

namespace {

class KernelFiles : public ::testing::Test {
  protected:
    // A new fixture object is built for each test, so each one gets its own KernelTestFolder.
    KernelTestFolder folder;

    std::string name(const std::string& file) const { return folder.path(file); }

    // A file with `contents`, opened with `mode`.
    HFILE open_with(const std::string& file, const std::string& contents, int mode) {
        // Written natively, so a failure in _lcreat or _lwrite cannot spoil the starting contents.
        write_native_file(name(file), contents);
        return _lopen(name(file).c_str(), mode);
    }
};

TEST_F(KernelFiles, writes_reads_back_and_reports_end_of_file) {
    HFILE file = _lcreat(name("a.txt").c_str(), 0);
    ASSERT_GT(file, 0);
    EXPECT_EQ(_lwrite(file, "hello world", 11), 11u);
    // The write left the position at 11, so it has to go back to 0 before the text can be read.
    EXPECT_EQ(_llseek(file, 0, FILE_BEGIN), 0);
    char buffer[32] = {};
    EXPECT_EQ(_lread(file, buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(_hread(file, buffer, sizeof buffer), 6);  // short read: the rest up to the end
    EXPECT_EQ(std::string(buffer, 6), " world");
    // At the end of the file a read returns 0, which callers can tell apart from the error value.
    EXPECT_EQ(_lread(file, buffer, 1), 0u);
    EXPECT_EQ(_hread(file, buffer, 1), 0);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(read_native_file(name("a.txt")), "hello world");
}

TEST_F(KernelFiles, seeks_relative_to_each_origin) {
    HFILE file = open_with("a.txt", "0123456789", OF_READWRITE);
    ASSERT_GT(file, 0);
    EXPECT_EQ(_llseek(file, 4, FILE_BEGIN), 4);
    EXPECT_EQ(_llseek(file, 2, FILE_CURRENT), 6);
    // Ten bytes minus 3 gives position 7, and the digit stored there is also '7'. Reading it shows
    // that the file really moved, and leaves the position at 8.
    EXPECT_EQ(_llseek(file, -3, FILE_END), 7);
    char c = 0;
    EXPECT_EQ(_lread(file, &c, 1), 1u);
    EXPECT_EQ(c, '7');
    // Three refusals: a position before the start, 10 - 20 = -10 from the end, and an origin of 7
    // that is not one of the known three.
    EXPECT_EQ(_llseek(file, -1, FILE_BEGIN), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, -20, FILE_END), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, 7), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 8);  // failed seeks left the position alone
    _lclose(file);
}

// A sparse file, so that the sizes past 2 GB cost no disk.
TEST_F(KernelFiles, the_64_bit_forms_reach_past_2_gb_where_the_others_refuse) {
    // The LL suffix keeps the product in 64 bits. The result, 3221225472, is above INT32_MAX.
    const int64_t beyond = 3LL * 1024 * 1024 * 1024;
    HFILE file = _lcreat(name("big.bin").c_str(), 0);
    ASSERT_GT(file, 0);
    // INT32_MAX is the highest position that the 32-bit form can return, so one step further is
    // refused.
    EXPECT_EQ(_llseek(file, INT32_MAX, FILE_BEGIN), INT32_MAX);
    EXPECT_EQ(_llseek(file, 1, FILE_CURRENT), HFILE_ERROR);
    EXPECT_EQ(_llseek64(file, beyond, FILE_BEGIN), beyond);
    EXPECT_EQ(_lwrite(file, "xy", 2), 2u);
    // Two bytes written at beyond make the length beyond + 2. One before the end is therefore
    // beyond + 1, where 'y' lies.
    EXPECT_EQ(_llseek64(file, -1, FILE_END), beyond + 1);
    char c = 0;
    EXPECT_EQ(_lread(file, &c, 1), 1u);
    EXPECT_EQ(c, 'y');
    // The end of the file is a valid position, but it does not fit the 32-bit result.
    EXPECT_EQ(_llseek(file, 0, FILE_END), HFILE_ERROR);
    // From a length of beyond + 2 this lands on -1, just before the start.
    EXPECT_EQ(_llseek64(file, -beyond - 3, FILE_END), HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(FileLength64(name("big.bin").c_str()), beyond + 2);
    // The 32-bit form gives -1 for a file that is too long, the same answer as for a missing one.
    EXPECT_EQ(FileLength(name("big.bin").c_str()), -1);
    EXPECT_EQ(FileLength64(name("missing.bin").c_str()), -1);
    EXPECT_EQ(FileLength64(folder.path("").c_str()), -1) << "a directory has no length";
}

TEST_F(KernelFiles, seek_past_end_reads_nothing_and_a_write_there_fills_the_gap_with_zeros) {
    HFILE file = open_with("a.txt", "abc", OF_READWRITE);
    // Length 3 plus 2 gives position 5. Seeking there does not lengthen the file; only the write
    // below does.
    EXPECT_EQ(_llseek(file, 2, FILE_END), 5);
    char buffer[4];
    EXPECT_EQ(_lread(file, buffer, 4), 0u);
    EXPECT_EQ(_lwrite(file, "z", 1), 1u);
    _lclose(file);
    // The explicit length 6 is needed because the literal contains zero bytes, at which a plain
    // conversion would stop.
    EXPECT_EQ(read_native_file(name("a.txt")), std::string("abc\0\0z", 6));
}

TEST_F(KernelFiles, zero_byte_write_leaves_the_file_whole) {
    HFILE file = open_with("a.txt", "abcdef", OF_READWRITE);
    // Win32 cuts or extends a file at the current position on a zero-byte write. Standing at 2
    // would expose that here by leaving just "ab".
    _llseek(file, 2, FILE_BEGIN);
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    // With a count of 0 the buffer is not needed, so null is accepted.
    EXPECT_EQ(_hwrite(file, nullptr, 0), 0);
    _lclose(file);
    EXPECT_EQ(read_native_file(name("a.txt")), "abcdef");
}

TEST_F(KernelFiles, lcreat_truncates_and_keeps_an_existing_files_permissions) {
    write_native_file(name("a.txt"), "old contents");
    ::chmod(name("a.txt").c_str(), 0640);
    // The existing file is emptied and reused, not replaced by a new one, so its 0640 mode
    // survives.
    HFILE file = _lcreat(name("a.txt").c_str(), 0);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    _lclose(file);
    EXPECT_EQ(read_native_file(name("a.txt")), "new");
    EXPECT_EQ(permissions_of(name("a.txt")), 0640u);
}

TEST_F(KernelFiles, work_files_are_owner_only_whatever_the_umask_and_others_follow_it) {
    // The umask belongs to the whole process, so the old value is kept and put back before the
    // checks. With 022 an ordinary new file gets 0666 less the write bits for group and others,
    // which is 0644.
    mode_t old = ::umask(022);
    _lclose(_lcreat(name("secret.txt").c_str(), ATTR_OWNER_ONLY));
    _lclose(_lcreat(name("download.bin").c_str(), 0));
    ::umask(0);
    // Runs with a umask of 0, so the 0600 expected below can come only from the call itself.
    EXPECT_TRUE(ReplaceFileContents(name("replaced.txt").c_str(), "secret"));
    ::umask(old);
    EXPECT_EQ(permissions_of(name("secret.txt")), 0600u);
    EXPECT_EQ(permissions_of(name("download.bin")), 0644u);
    EXPECT_EQ(permissions_of(name("replaced.txt")), 0600u);
}

TEST_F(KernelFiles, lopen_refuses_what_is_not_an_existing_file) {
    EXPECT_EQ(_lopen(name("missing.txt").c_str(), OF_READWRITE), HFILE_ERROR);
    EXPECT_FALSE(FileExists(name("missing.txt").c_str()));
    // Called without an argument, path() names the folder itself, and a directory cannot be opened
    // as a file.
    EXPECT_EQ(_lopen(folder.path().c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(nullptr, 0), HFILE_ERROR);
    EXPECT_EQ(_lcreat(folder.path().c_str(), 0), HFILE_ERROR);
}

TEST_F(KernelFiles, access_mode_limits_what_a_handle_may_do) {
    HFILE reader = open_with("r.txt", "data", OF_READ | OF_SHARE_DENY_NONE);
    // The handle was opened for reading, so the write fails and "data" stays as it was.
    EXPECT_EQ(_lwrite(reader, "x", 1), LFILE_ERROR);
    _lclose(reader);
    HFILE writer = open_with("w.txt", "data", OF_WRITE);
    char c;
    EXPECT_EQ(_lread(writer, &c, 1), LFILE_ERROR);
    // OF_WRITE starts at position 0 without truncating, so one byte turns "data" into "Data".
    EXPECT_EQ(_lwrite(writer, "D", 1), 1u);
    _lclose(writer);
    EXPECT_EQ(read_native_file(name("r.txt")), "data");
    EXPECT_EQ(read_native_file(name("w.txt")), "Data");
}

TEST_F(KernelFiles, unknown_and_closed_handles_fail_cleanly) {
    HFILE file = open_with("a.txt", "abc", OF_READWRITE);
    ASSERT_GT(file, 0);
    EXPECT_EQ(_lclose(file), 0);
    char buffer[4];
    // Tries a handle that was just closed, zero, the error value itself and a number that was not
    // handed out.
    for (HFILE bad : {file, 0, HFILE_ERROR, 987654}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(_lread(bad, buffer, 1), LFILE_ERROR);
        EXPECT_EQ(_lwrite(bad, "x", 1), LFILE_ERROR);
        // The _h calls return signed counts and signal failure with -1, where _lread and _lwrite
        // use LFILE_ERROR.
        EXPECT_EQ(_hread(bad, buffer, 1), -1);
        EXPECT_EQ(_hwrite(bad, "x", 1), -1);
        EXPECT_EQ(_llseek(bad, 0, FILE_BEGIN), HFILE_ERROR);
        EXPECT_EQ(_lclose(bad), HFILE_ERROR);
    }
    HFILE again = _lopen(name("a.txt").c_str(), OF_READ);
    EXPECT_GT(again, 0);
    EXPECT_NE(again, file);  // a closed handle is not handed out again
    // Even on a valid handle, a negative count or a null buffer is refused.
    EXPECT_EQ(_hread(again, buffer, -1), -1);
    EXPECT_EQ(_lread(again, nullptr, 1), LFILE_ERROR);
    _lclose(again);
}

TEST_F(KernelFiles, dos_style_names_reach_the_native_file) {
    // Converts the folder to its DOS form and adds the file with a backslash. Reading the same
    // file by its native name then shows that both spellings meet.
    std::string dosName = native_to_dos(folder.path()) + "\\URLR.TXT";
    HFILE file = _lcreat(dosName.c_str(), 0);
    // The six bytes include CR and LF, which are stored without line-end translation.
    _lwrite(file, "line\r\n", 6);
    _lclose(file);
    EXPECT_EQ(read_native_file(name("URLR.TXT")), "line\r\n");
    EXPECT_EQ(FileLength(dosName.c_str()), 6);
}

TEST_F(KernelFiles, replace_file_contents_keeps_the_old_mode_and_leaves_no_temporary) {
    write_native_file(name("urlr.txt"), "old");
    ::chmod(name("urlr.txt").c_str(), 0644);
    EXPECT_TRUE(ReplaceFileContents(name("urlr.txt").c_str(), "new contents"));
    EXPECT_EQ(read_native_file(name("urlr.txt")), "new contents");
    EXPECT_EQ(permissions_of(name("urlr.txt")), 0644u);
    // Empty contents are a valid replacement and leave a file of length 0, not a missing one.
    EXPECT_TRUE(ReplaceFileContents(name("urlr.txt").c_str(), ""));
    EXPECT_EQ(FileLength(name("urlr.txt").c_str()), 0);
    // Compares the complete listing, so a leftover temporary file under whatever name would show
    // up.
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"urlr.txt"});
}

TEST_F(KernelFiles, crash_before_the_rename_leaves_the_old_file_byte_for_byte) {
    const std::string old = "line 1\r\nline 2\r\n";
    write_native_file(name("urlr.txt"), old);
    // Arms a single failure at the rename, the step that would put the new contents in place of
    // the old.
    kernel_fail_next_rename_for_test();
    EXPECT_FALSE(ReplaceFileContents(name("urlr.txt").c_str(), "half-done rewrite"));
    EXPECT_EQ(read_native_file(name("urlr.txt")), old);
    // The failed attempt also has to remove its temporary file.
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"urlr.txt"});
    EXPECT_TRUE(ReplaceFileContents(name("urlr.txt").c_str(), "next"));  // the failure was one-shot
    EXPECT_EQ(read_native_file(name("urlr.txt")), "next");
}

TEST_F(KernelFiles, replace_file_contents_fails_without_a_folder_and_over_a_directory) {
    // Missing parent folders are not created on the way.
    EXPECT_FALSE(ReplaceFileContents(name("no/such/file.txt").c_str(), "x"));
    ::mkdir(name("dir").c_str(), 0700);
    EXPECT_FALSE(ReplaceFileContents(name("dir").c_str(), "x"));
    EXPECT_TRUE(IsDirectory(name("dir").c_str()));
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"dir"});
    EXPECT_FALSE(ReplaceFileContents(nullptr, "x"));
}

TEST_F(KernelFiles, replace_file_contents_rewrites_the_target_of_a_link) {
    write_native_file(name("real.ini"), "old");
    ::symlink(name("real.ini").c_str(), name("link.ini").c_str());
    EXPECT_TRUE(ReplaceFileContents(name("link.ini").c_str(), "new"));
    // A plain rename onto the link's name would have replaced the link with a regular file. The
    // link has to stay and its target receive the text.
    EXPECT_TRUE(std::filesystem::is_symlink(name("link.ini")));
    EXPECT_EQ(read_native_file(name("real.ini")), "new");
}

TEST_F(KernelFiles, name_operations_examine_and_change_the_folder) {
    write_native_file(name("a.txt"), "12345");
    EXPECT_TRUE(FileExists(name("a.txt").c_str()));
    // FileExists accepts a folder as well; FileLength and IsDirectory are what tell the two apart.
    EXPECT_TRUE(FileExists(folder.path().c_str()));
    EXPECT_EQ(FileLength(name("a.txt").c_str()), 5);
    EXPECT_EQ(FileLength(folder.path().c_str()), -1);
    EXPECT_EQ(FileLength(name("missing").c_str()), -1);
    EXPECT_EQ(FileLength(nullptr), -1);
    EXPECT_FALSE(IsDirectory(name("a.txt").c_str()));

    EXPECT_TRUE(MakeDirectory(name("sub").c_str()));
    // A folder that already exists counts as failure, so TRUE means that this call created it.
    EXPECT_FALSE(MakeDirectory(name("sub").c_str()));
    EXPECT_TRUE(IsDirectory(name("sub").c_str()));

    write_native_file(name("b.txt"), "other");
    // Unlike POSIX rename, an existing target is refused and keeps its contents.
    EXPECT_FALSE(RenameFile(name("a.txt").c_str(), name("b.txt").c_str()));
    EXPECT_EQ(read_native_file(name("b.txt")), "other");
    // A rename may also move the file into another folder.
    EXPECT_TRUE(RenameFile(name("a.txt").c_str(), name("sub/c.txt").c_str()));
    EXPECT_FALSE(FileExists(name("a.txt").c_str()));
    EXPECT_EQ(read_native_file(name("sub/c.txt")), "12345");

    // RemoveFile takes files only; folders have to go through RemoveDirectory.
    EXPECT_FALSE(RemoveFile(name("sub").c_str()));
    EXPECT_TRUE(RemoveFile(name("b.txt").c_str()));
    EXPECT_FALSE(RemoveFile(name("b.txt").c_str()));
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"sub"});

    EXPECT_FALSE(RemoveDirectory(name("sub").c_str())) << "it holds a file";
    EXPECT_TRUE(RemoveFile(name("sub/c.txt").c_str()));
    write_native_file(name("d.txt"), "");
    // The reverse restriction: RemoveDirectory refuses a file, even an empty one.
    EXPECT_FALSE(RemoveDirectory(name("d.txt").c_str()));
    EXPECT_TRUE(RemoveDirectory(name("sub").c_str()));
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"d.txt"});
}

TEST_F(KernelFiles, a_file_keeps_its_origin_where_the_file_system_has_attributes) {
    write_native_file(name("f.bin"), "x");
    // Placed before the support check because a missing file has to fail on any file system.
    EXPECT_FALSE(SetFileOrigin(name("missing.bin").c_str(), "http://h/f.bin"));
    // The file exists here, so FALSE is taken as lack of attribute support and the test is
    // skipped.
    if (!SetFileOrigin(name("f.bin").c_str(), "http://h/f.bin")) {
        GTEST_SKIP() << "this file system keeps no extended attributes";
    }
    char value[64] = {};
    const ssize_t length = ::getxattr(name("f.bin").c_str(), "user.xdg.origin.url", value, sizeof value);
    // getxattr returns the length without adding a terminator, or -1 on failure, which is turned
    // into an empty string so that the comparison fails normally.
    EXPECT_EQ(std::string(value, length > 0 ? static_cast<size_t>(length) : 0), "http://h/f.bin");
    // The origin is stored beside the data, so the contents stay one byte long.
    EXPECT_EQ(read_native_file(name("f.bin")), "x");
}

}  // namespace
