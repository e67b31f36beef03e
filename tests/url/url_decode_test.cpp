#include <gtest/gtest.h>

#include "entry/transfer_state.h"
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "url/url.h"

namespace {

struct DecodeCase {
    const char* input;
    int result;
    const char* output;
};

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
    void SetUp() override {
        saved_ = settings;
        url.host = "h%41";
        url.loginUser = "a%6En";
        url.loginPassword = "p%25";
        url.urlUser = "a%6En";
        url.urlPassword = "p%25";
        url.path = "/dir/my%20file  ";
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
    EXPECT_EQ(url.urlUser, "a%6En");
    EXPECT_EQ(url.urlPassword, "p%25");
    EXPECT_EQ(url.proxyTarget, "http://h%41/dir/my%20file  ");
}

TEST_F(DecodeForTransferTest, keeps_trailing_spaces_of_path_in_send_mode) {
    ASSERT_EQ(DecodeForTransfer(url, MODE_SEND), 0);
    EXPECT_EQ(url.path, "/dir/my file  ");
}

TEST_F(DecodeForTransferTest, proxy_without_script_decodes_only_path) {
    settings.Firewall = 1;
    url.scriptInUse = 0;
    ASSERT_EQ(DecodeForTransfer(url, MODE_RECEIVE), 0);
    EXPECT_EQ(url.host, "h%41");
    EXPECT_EQ(url.loginUser, "a%6En");
    EXPECT_EQ(url.loginPassword, "p%25");
    EXPECT_EQ(url.path, "/dir/my file");

    url.host = "h%41";
    url.scriptInUse = 1;
    ASSERT_EQ(DecodeForTransfer(url, MODE_RECEIVE), 0);
    EXPECT_EQ(url.host, "hA");
}

TEST_F(DecodeForTransferTest, fails_on_bad_escape_in_any_decoded_part) {
    settings.Firewall = 0;
    url.loginPassword = "p%zz";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);

    url.loginPassword = "p";
    url.path = "/a%2";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);
}

TEST_F(DecodeForTransferTest, refuses_decoded_line_break_that_would_add_a_command) {
    settings.Firewall = 1;
    url.path = "/a%0D%0ADELE%20b";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);

    settings.Firewall = 0;
    url.path = "/a";
    url.loginUser = "ann%0aQUIT";
    EXPECT_EQ(DecodeForTransfer(url, MODE_RECEIVE), -1);
}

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
