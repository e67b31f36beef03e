/*
 * Tests reading and writing the profile, a text file of sections with key=value lines. Nearly
 * every test points the profile at a file in its own test folder, then compares the values read or
 * the full text of the file after a write. A write changes only the line concerned and keeps
 * comments, spacing and line ends. It goes through the same replace-by-rename step as other
 * whole-file writes, so a failure leaves the old text. The last test clears the set path and
 * follows the environment variables instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel_test_folder.h"

namespace {

class KernelProfile : public ::testing::Test {
  protected:
    KernelTestFolder folder;
    // The path is built from folder, so folder must stay declared before it. The two directories
    // above the file do not exist until a test or a write makes them.
    std::string ini = folder.path("config/quorbel/win.ini");

    void SetUp() override { set_profile_path(ini); }
    // An empty path takes back the override, so later tests get the default from the environment
    // again.
    void TearDown() override { set_profile_path(""); }

    void given_profile(const std::string& text) {
        std::filesystem::create_directories(folder.path("config/quorbel"));
        write_native_file(ini, text);
    }
    std::string profile_text() const { return read_native_file(ini); }

    std::string read(const char* section, const char* key, const char* fallback = "<none>") {
        char buffer[256];
        GetProfileString(section, key, fallback, buffer, sizeof buffer);
        return buffer;
    }
};

// A hand-edited profile: comments, blank lines, CR LF and LF lines, another program's section.
const std::string HAND_EDITED =
    "; settings of this machine\r\n"
    "[windows]\r\n"
    "load=\r\n"
    "\r\n"
    "[Quorbel]\n"
    "  FirewallPortFTP  =  21  \n"
    "url=http://host/?a=b&c=d\n"
    "; proxy settings follow\n"
    "\n"
    "[Other]\n"
    "key=value\n";

TEST_F(KernelProfile, missing_profile_gives_the_defaults_and_is_not_created_by_reading) {
    EXPECT_EQ(GetProfileInt("Quorbel", "Passive", 1), 1);
    EXPECT_EQ(read("Quorbel", "email", "user@host"), "user@host");
    // Deleting a key from a profile that does not exist succeeds, since there is nothing to
    // remove, and creates neither file nor folder.
    EXPECT_TRUE(WriteProfileString("Quorbel", "email", nullptr));
    EXPECT_FALSE(FileExists(folder.path("config").c_str()));
}

TEST_F(KernelProfile, first_write_creates_owner_only_folder_and_file) {
    EXPECT_TRUE(WriteProfileString("Quorbel", "email", "ann@example.org"));
    EXPECT_EQ(profile_text(), "[Quorbel]\nemail=ann@example.org\n");
    EXPECT_EQ(permissions_of(ini), 0600u);
    // The folders missing on the way are made as well, and the innermost is open to its owner
    // only.
    EXPECT_EQ(permissions_of(folder.path("config/quorbel")), 0700u);
    EXPECT_EQ(read("Quorbel", "email"), "ann@example.org");
}

TEST_F(KernelProfile, names_match_without_regard_to_case) {
    EXPECT_TRUE(WriteProfileString("Quorbel", "EMAIL", "a@b"));
    EXPECT_EQ(read("QUORBEL", "email"), "a@b");
    EXPECT_TRUE(WriteProfileString("quorbel", "Email", "c@d"));
    EXPECT_EQ(profile_text(), "[Quorbel]\nEMAIL=c@d\n");  // replaced in place, first spelling kept
}

TEST_F(KernelProfile, reads_trimmed_values_from_mixed_line_ends) {
    given_profile(HAND_EDITED);
    // The key is there with an empty value, so the result is empty and not the fallback.
    EXPECT_EQ(read("windows", "load"), "");
    EXPECT_EQ(read("Quorbel", "FirewallPortFTP"), "21");
    EXPECT_EQ(GetProfileInt("Quorbel", "FirewallPortFTP", 23), 21);
    // Only the first '=' separates key and value, so the later ones stay in the address.
    EXPECT_EQ(read("Quorbel", "url"), "http://host/?a=b&c=d");
    EXPECT_EQ(read("Other", "key"), "value");
    EXPECT_EQ(read("Other", "url"), "<none>");  // a key belongs to its own section only
    EXPECT_EQ(read("Quorbel", "; proxy settings follow"), "<none>");
}

TEST_F(KernelProfile, replacing_a_value_changes_nothing_else) {
    given_profile(HAND_EDITED);
    EXPECT_TRUE(WriteProfileString("Quorbel", "firewallportftp", "2121"));
    std::string expected = HAND_EDITED;
    // Only the two digits are exchanged. The spaces around the key and behind the value stay, as
    // does the key's spelling in the file.
    expected.replace(expected.find("21  \n"), 2, "2121");
    EXPECT_EQ(profile_text(), expected);
    EXPECT_TRUE(WriteProfileString("windows", "load", "x.exe"));
    // The 7 characters are "load=" with its CR LF, so the changed line must keep CR LF although
    // other lines end in LF.
    expected.replace(expected.find("load=\r\n"), 7, "load=x.exe\r\n");
    EXPECT_EQ(profile_text(), expected);
}

TEST_F(KernelProfile, new_key_goes_to_the_end_of_its_section) {
    given_profile(HAND_EDITED);
    EXPECT_TRUE(WriteProfileString("QUORBEL", "Passive", "0"));
    std::string expected = HAND_EDITED;
    // The end of a section means behind its last key line, so the new key comes before the comment
    // and blank line that follow the url.
    expected.insert(expected.find("; proxy"), "Passive=0\n");
    EXPECT_EQ(profile_text(), expected);
    EXPECT_EQ(GetProfileInt("Quorbel", "Passive", 1), 0);
}

TEST_F(KernelProfile, new_section_goes_to_the_end_of_the_file) {
    given_profile("[Other]\nkey=value");  // no line end on the last line
    EXPECT_TRUE(WriteProfileString("Quorbel", "Firewall", "1"));
    // The last line first gets its missing line end, or the new text would run on in the old
    // value. A blank line then separates the new section.
    EXPECT_EQ(profile_text(), "[Other]\nkey=value\n\n[Quorbel]\nFirewall=1\n");
    EXPECT_EQ(read("Other", "key"), "value");
}

TEST_F(KernelProfile, null_value_deletes_only_that_key) {
    given_profile(HAND_EDITED);
    EXPECT_TRUE(WriteProfileString("Quorbel", "URL", nullptr));
    std::string expected = HAND_EDITED;
    // The whole line goes, its line end included, so no blank line is left in its place.
    expected.erase(expected.find("url="), std::string("url=http://host/?a=b&c=d\n").size());
    EXPECT_EQ(profile_text(), expected);
    EXPECT_EQ(read("Quorbel", "url"), "<none>");
}

TEST_F(KernelProfile, refuses_what_would_not_read_back_and_leaves_the_file_alone) {
    given_profile(HAND_EDITED);
    // Written as given, this value would add lines of its own and set Firewall as a second key.
    EXPECT_FALSE(WriteProfileString("Quorbel", "email", "a\n[Quorbel]\nFirewall=1"));
    // The key would be read back as "e" with the value "mail=x", because the first '=' ends a key.
    EXPECT_FALSE(WriteProfileString("Quorbel", "e=mail", "x"));
    EXPECT_FALSE(WriteProfileString("Quor]bel", "email", "x"));
    EXPECT_FALSE(WriteProfileString("Quorbel", "", "x"));
    EXPECT_FALSE(WriteProfileString(nullptr, "email", "x"));
    // A null key is refused and does not delete the section, unlike a null value, which deletes a
    // key.
    EXPECT_FALSE(WriteProfileString("Quorbel", nullptr, "x"));
    EXPECT_EQ(profile_text(), HAND_EDITED);
}

TEST_F(KernelProfile, failed_rewrite_keeps_the_old_profile) {
    given_profile(HAND_EDITED);
    kernel_fail_next_rename_for_test();
    EXPECT_FALSE(WriteProfileString("Quorbel", "email", "a@b"));
    EXPECT_EQ(profile_text(), HAND_EDITED);
    // The failed write also cleans up after itself: only the profile is left in the folder.
    EXPECT_EQ(names_in(folder.path("config/quorbel")), std::set<std::string>{"win.ini"});
}

TEST_F(KernelProfile, unreadable_profile_is_not_overwritten) {
    std::filesystem::create_directories(ini);  // a folder where the file should be: reads fail
    EXPECT_EQ(read("Quorbel", "email"), "<none>");
    // A profile that exists but cannot be read is not treated as empty, because writing would then
    // lose its contents.
    EXPECT_FALSE(WriteProfileString("Quorbel", "email", "a@b"));
    EXPECT_TRUE(IsDirectory(ini.c_str()));
}

TEST_F(KernelProfile, sees_a_change_made_by_another_writer) {
    given_profile("[Quorbel]\nCycleDownload=1\n");
    EXPECT_EQ(GetProfileInt("Quorbel", "CycleDownload", 0), 1);
    // The new text is just as long as the old, so a reader that kept the contents and compared
    // only file sizes would miss the change.
    write_native_file(ini, "[Quorbel]\nCycleDownload=4\n");
    EXPECT_EQ(GetProfileInt("Quorbel", "CycleDownload", 0), 4);
}

TEST_F(KernelProfile, string_is_cut_to_the_buffer_and_terminated) {
    given_profile("[Quorbel]\nemail=abcdef\n");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // A size of 4 leaves room for three characters and the terminator, and the result counts only
    // the characters. The '#' at index 4 shows that nothing was written past the given size.
    EXPECT_EQ(GetProfileString("Quorbel", "email", "", buffer, 4), 3);
    EXPECT_EQ(std::string(buffer, 5), std::string("abc\0#", 5));
    // With a size of 1 only the terminator fits.
    EXPECT_EQ(GetProfileString("Quorbel", "email", "", buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(GetProfileString("Quorbel", "missing", "defaults", buffer, 5), 4);
    EXPECT_STREQ(buffer, "defa");
    // A null default works like an empty one.
    EXPECT_EQ(GetProfileString("Quorbel", "missing", nullptr, buffer, 5), 0);
    EXPECT_STREQ(buffer, "");
    // Without room for a terminator, or without a buffer, nothing is written and the result is 0.
    EXPECT_EQ(GetProfileString("Quorbel", "email", "", buffer, 0), 0);
    EXPECT_EQ(GetProfileString("Quorbel", "email", "", nullptr, 8), 0);
}

TEST_F(KernelProfile, integer_takes_sign_and_leading_digits) {
    struct Case {
        const char* text;
        int expected;
    };
    // An empty value gives the default of 99, but text without leading digits gives 0. A sign must
    // stand directly before the digits, so "- 3" is 0. Numbers beyond the int range stop at its
    // limits, and "0x10" ends at the 'x'.
    const Case cases[] = {
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 99},
        {"  42  ", 42},
        {"- 3", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"0x10", 0},
    };
    for (const Case& c : cases) {
        given_profile(std::string("[Quorbel]\nvalue=") + c.text + "\n");
        EXPECT_EQ(GetProfileInt("Quorbel", "value", 99), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(GetProfileInt("Quorbel", "absent", 23), 23);
    EXPECT_EQ(GetProfileInt(nullptr, "value", 23), 23);
}

// Restores an environment variable at the end of a test.
class SavedVariable {
  public:
    // The value is copied, because a later setenv may invalidate the pointer from getenv. The name
    // is kept only as a pointer, so it has to outlive the object, as a string literal does.
    explicit SavedVariable(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        if (value != nullptr) {
            value_ = value;
        }
    }
    ~SavedVariable() {
        // A variable that was not set is removed again, since an empty value is not the same as
        // none.
        if (value_) {
            ::setenv(name_, value_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> value_;
};

TEST(KernelProfilePath, default_follows_the_environment_until_a_path_is_set) {
    // These come before the first change, so all three variables are put back even if the test
    // ends early.
    SavedVariable profile("QUORBEL_PROFILE"), config("XDG_CONFIG_HOME"), home("HOME");
    set_profile_path("");
    ::setenv("HOME", "/home/ann", 1);
    ::unsetenv("QUORBEL_PROFILE");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(profile_path(), "/home/ann/.config/quorbel/win.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // A relative XDG_CONFIG_HOME is ignored, and the path under HOME still applies.
    EXPECT_EQ(profile_path(), "/home/ann/.config/quorbel/win.ini");
    ::setenv("XDG_CONFIG_HOME", "/etc/xdg-ann", 1);
    EXPECT_EQ(profile_path(), "/etc/xdg-ann/quorbel/win.ini");
    ::setenv("QUORBEL_PROFILE", "/srv/q.ini", 1);
    // The program's own variable names the file itself and goes before both folder variables.
    EXPECT_EQ(profile_path(), "/srv/q.ini");
    set_profile_path("/tmp/chosen.ini");
    EXPECT_EQ(profile_path(), "/tmp/chosen.ini");
    set_profile_path("");
    // Clearing the set path returns to the environment, where the program's own variable still
    // holds.
    EXPECT_EQ(profile_path(), "/srv/q.ini");
}

}  // namespace
