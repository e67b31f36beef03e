/*
 * Checks how escaped URL text becomes the names and credentials that a transfer uses. The table
 * tests pass one string through a helper and compare the result. The fixture tests fill a
 * ParsedUrl, choose the route through the global settings.Firewall and call DecodeForTransfer,
 * which changes the ParsedUrl in place and answers 0 or -1. Since `settings` is shared by all
 * tests, the fixture saves it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "entry/transfer.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "url/url.h"

namespace {

struct DecodeCase {
    const char* input;
    int result;
    const char* output;
};

// Decoding is all or nothing: "%00%4" begins with a good escape, but the bad one after it gives -1
// and leaves the whole text as it was. A decoded zero byte ends the text, so "a%00%41" becomes
// "a".
TEST(PercentDecode, decodes_or_leaves_text_unchanged) {
    const DecodeCase cases[] = {
        {"%41b%%c", 0, "Ab%c"}, {"%7e%7E", 0, "~~"},    {"plain", 0, "plain"}, {"%00x", 0, ""},
        {"a%00%41", 0, "a"},    {"%4", -1, "%4"},       {"%g1", -1, "%g1"},    {"%4G", -1, "%4G"},
        {"ab%", -1, "ab%"},     {"%00%4", -1, "%00%4"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.input);
        std::string text = c.input;
        EXPECT_EQ(PercentDecode(text), c.result);
        EXPECT_EQ(text, c.output);
    }
}

class DecodeForTransferTest : public ::testing::Test {
  protected:
    // Each decoded part carries an escape, and the path also ends in two blanks, so a skipped
    // decoding or trimming step is visible.
    void SetUp() override {
        saved_ = settings;
        url.host = "h%41";
        url.loginUser = "a%6En";
        url.loginPassword = "p%25";
        url.urlUser = "a%6En";
        url.urlPassword = "p%25";
        url.path = "/dir/my%20file  ";
        url.writtenPath = url.path;
        url.proxyTarget = "http://h%41/dir/my%20file  ";
    }
    void TearDown() override { settings = saved_; }

    ParsedUrl url;

  private:
    Settings saved_;
};

TEST_F(DecodeForTransferTest, decodes_server_parts_without_proxy) {
    settings.Firewall = 0;
    ASSERT_EQ(DecodeForTransfer(url, MODE_RECEIVE), 0);
    EXPECT_EQ(url.host, "hA");
    EXPECT_EQ(url.loginUser, "ann");
    EXPECT_EQ(url.loginPassword, "p%");
    EXPECT_EQ(url.path, "/dir/my file");
    // The URL's own copies of user and password keep their escapes; only the login pair is
    // decoded.
    EXPECT_EQ(url.urlUser, "a%6En");
    EXPECT_EQ(url.urlPassword, "p%25");
    EXPECT_EQ(url.proxyTarget, "http://h%41/dir/my%20file  ");
    EXPECT_EQ(url.writtenPath, "/dir/my%20file") << "as written, trimmed as the path is";
}

TEST_F(DecodeForTransferTest, keeps_trailing_spaces_of_path_in_send_mode) {
    ASSERT_EQ(DecodeForTransfer(url, MODE_SEND), 0);
    EXPECT_EQ(url.path, "/dir/my file  ");
}

// The user and password go to the origin server on every route: HTTP Basic through a proxy too.
TEST_F(DecodeForTransferTest, proxy_without_script_leaves_only_the_host_as_written) {
    settings.Firewall = 1;
    url.scriptInUse = 0;
    ASSERT_EQ(DecodeForTransfer(url, MODE_RECEIVE), 0);
    EXPECT_EQ(url.host, "h%41");
    EXPECT_EQ(url.loginUser, "ann");
    EXPECT_EQ(url.loginPassword, "p%");
    EXPECT_EQ(url.path, "/dir/my file");

    // The first call decoded in place, so the password is now "p%", which a second call would
    // reject as a bad escape. The host is reset to show that a script in use gets it decoded.
    url.host = "h%41";
    url.loginPassword = "p%25";
    url.scriptInUse = 1;
    ASSERT_EQ(DecodeForTransfer(url, MODE_RECEIVE), 0);
    EXPECT_EQ(url.host, "hA");
}

TEST_F(DecodeForTransferTest, fails_on_bad_escape_in_any_decoded_part) {
    settings.Firewall = 0;
    url.loginPassword = "p%zz";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);

    // The password is made valid first, so that the failure can come only from the path.
    url.loginPassword = "p";
    url.path = "/a%2";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);
}

TEST_F(DecodeForTransferTest, refuses_decoded_line_break_that_would_add_a_command) {
    settings.Firewall = 1;
    url.path = "/a%0D%0ADELE%20b";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);

    // A single line feed is enough to be refused, here in the user name and without a proxy.
    settings.Firewall = 0;
    url.path = "/a";
    url.loginUser = "ann%0aQUIT";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);
}

TEST(UploadFileName, is_the_decoded_last_segment_and_never_leaves_the_folder) {
    // Escapes are decoded once: "a%2541.bin" gives "a%41.bin" and not "aA.bin". A name that holds
    // a separator or colon after decoding, is a dot name or has a bad escape gives an empty
    // result.
    const std::pair<std::string, std::string> cases[] = {
        {"/up/a.txt", "a.txt"},
        {"/up/50%25off.txt", "50%off.txt"},
        {"/up/a%2541.bin", "a%41.bin"},
        {"/up/my%20file", "my file"},
        {"/x/%5C..%5C..%5Csecret.key", ""},
        {"/x/..%2F..%2Fetc%2Fhostname", ""},
        {"/x/..", ""},
        {"/x/%2E%2E", ""},
        {"/x/.", ""},
        {"/x/", ""},
        {"/x/C%3Aboot.ini", ""},
        {"/x/bad%zz", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(UploadFileName(path), name) << path;
    }
}

// Text made up only of blanks stays unchanged here, whereas TrimTrailingSpaces empties it.
TEST(TrimLeadingBlanks, drops_codes_up_to_32_and_high_bytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"  12", "12"}, {"   ", "   "}, {"\t\x01x y", "x y"}, {"\xA0\xFFx", "x"}, {"", ""}, {"a ", "a "},
    };
    for (const auto& [input, output] : cases) {
        std::string text = input;
        TrimLeadingBlanks(text);
        EXPECT_EQ(text, output) << '"' << input << '"';
    }
}

TEST(TrimTrailingSpaces, removes_only_blanks) {
    const std::pair<std::string, std::string> cases[] = {
        {"a  ", "a"},
        {"a\t", "a\t"},
        {"   ", ""},
        {" a b ", " a b"},
    };
    for (const auto& [input, output] : cases) {
        std::string text = input;
        TrimTrailingSpaces(text);
        EXPECT_EQ(text, output) << '"' << input << '"';
    }
}

}  // namespace
