#include <gtest/gtest.h>

#include "platform/headless/scripted_user.h"
#include "settings/settings.h"
#include "tests/url/url_test_fixture.h"
#include "url/url.h"

namespace {

class UrlParseTest : public UrlWithoutScriptsTest {};

struct ParseCase {
    const char* name;
    const char* input;
    int result;
    int16_t protocol;
    const char* host;
    uint16_t port;
    const char* portText;
    const char* path;
    const char* display;  // the text after a successful parse
};

const ParseCase PARSE_CASES[] = {
    {"upper_case_ftp", "FTP://Example/Dir/File.txt", 0, 0, "Example", 21, "", "/Dir/File.txt",
     "ftp://Example/Dir/File.txt"},
    {"mixed_case_http", "hTtP://Host/x.html", 0, 1, "Host", 80, "", "/x.html", "http://Host/x.html"},
    {"no_slash_after_host", "ftp://host", -1, 0, "", 0, "", "", ""},
    {"root_path", "ftp://host/", 0, 0, "host", 21, "", "/", "ftp://host/"},
    {"unknown_scheme", "news://host/x", -1, -1, "", 0, "", "", ""},
    {"no_colon", "host/x", -1, -1, "", 0, "", "", ""},
    {"scheme_only", "ftp:", -1, 0, "", 0, "", "", ""},
    {"one_slash_skips_host_letter", "ftp:/host/x", 0, 0, "ost", 21, "", "/x", "ftp://ost/x"},
    {"skipped_characters_unexamined", "http:xyhost/a", 0, 1, "host", 80, "", "/a", "http://host/a"},
    {"explicit_port", "ftp://host:990/a", 0, 0, "host", 990, "990", "/a", "ftp://host:990/a"},
    {"default_port_written_stays", "ftp://host:21/a", 0, 0, "host", 21, "21", "/a", "ftp://host:21/a"},
    {"port_leading_digits_only", "http://host:0081x/a", 0, 1, "host", 81, "81", "/a", "http://host:81/a"},
    {"colon_without_digits_uses_default", "http://host:/a", 0, 1, "host", 80, "", "/a", "http://host/a"},
    {"port_zero_uses_default", "ftp://host:0/a", 0, 0, "host", 21, "", "/a", "ftp://host/a"},
    {"highest_port", "http://host:65535/a", 0, 1, "host", 65535, "65535", "/a", "http://host:65535/a"},
    {"port_beyond_range", "http://host:65536/a", -1, 1, "", 0, "", "", ""},
    {"path_taken_literally", "http://h/a b?q=1%20", 0, 1, "h", 80, "", "/a b?q=1%20", "http://h/a b?q=1%20"},
    {"line_break_in_url", "http://h/a\r\nX-Evil: 1", -1, -1, "", 0, "", "", ""},
    {"sftp_default_port", "SFTP://host/srv/f.bin", 0, 2, "host", 22, "", "/srv/f.bin",
     "sftp://host/srv/f.bin"},
    {"sftp_explicit_port", "sftp://host:2222/~/f.bin", 0, 2, "host", 2222, "2222", "/~/f.bin",
     "sftp://host:2222/~/f.bin"},
    {"sftp_ipv6", "sftp://[::1]:2222/f", 0, 2, "::1", 2222, "2222", "/f", "sftp://[::1]:2222/f"},
};

TEST_F(UrlParseTest, parses_table_of_urls) {
    for (const ParseCase& c : PARSE_CASES) {
        SCOPED_TRACE(c.name);
        std::string text = c.input;
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), c.result);
        EXPECT_EQ(url.protocol, c.protocol);
        if (c.result != 0) {
            EXPECT_EQ(text, c.input);
            continue;
        }
        EXPECT_EQ(url.scheme, c.protocol == 0 ? "ftp" : c.protocol == 1 ? "http" : "sftp");
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.portText, c.portText);
        EXPECT_EQ(url.path, c.path);
        EXPECT_EQ(url.writtenPath, c.path);
        EXPECT_EQ(text, c.display);
        EXPECT_EQ(url.storedForm, std::string(c.display) + "\r\n");
        EXPECT_TRUE(url.urlUser.empty());
    }
}

TEST_F(UrlParseTest, masks_password_in_display_form_only) {
    std::string text = "ftp://ann:secret@host:2121/pub/f.zip";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(text, "ftp://ann:******@host:2121/pub/f.zip");
    EXPECT_EQ(url.storedForm, "ftp://ann:secret@host:2121/pub/f.zip\r\n");
    EXPECT_EQ(url.urlUser, "ann");
    EXPECT_EQ(url.urlPassword, "secret");
    EXPECT_EQ(url.loginUser, "ann");
    EXPECT_EQ(url.loginPassword, "secret");
    EXPECT_EQ(url.host, "host");
}

TEST_F(UrlParseTest, only_first_colon_splits_user_information) {
    std::string text = "ftp://ann:a:b%40c@h/f";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.urlUser, "ann");
    EXPECT_EQ(url.urlPassword, "a:b%40c");
    EXPECT_EQ(text, "ftp://ann:*******@h/f");
}

TEST_F(UrlParseTest, proxy_target_keeps_rest_verbatim_unless_script_in_use) {
    std::string text = "HTTP://ann:pw@host:0080/a%20b";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.scriptInUse, 0);
    EXPECT_EQ(url.proxyTarget, "http://ann:pw@host:0080/a%20b");

    settings.UseHTTPScript = 1;
    text = "http://host/a";
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.scriptInUse, 1);
    EXPECT_EQ(url.proxyTarget, "");

    text = "ftp://host/a";  // the FTP setting is still clear
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.scriptInUse, 0);
    EXPECT_EQ(url.proxyTarget, "ftp://host/a");
}

TEST_F(UrlParseTest, refuses_url_longer_than_dialogs_read) {
    std::string prefix = "http://h/";
    std::string longest = prefix + std::string(MAX_URL_TEXT - prefix.size(), 'a');
    ParsedUrl url;
    std::string text = longest;
    EXPECT_EQ(ParseUrl(text, url, false), 0);
    text = longest + "a";
    EXPECT_EQ(ParseUrl(text, url, false), -1);
    EXPECT_EQ(text, longest + "a");
}

// A Location could send the password the user types to a host of the server's choosing.
TEST_F(UrlParseTest, a_url_a_server_chose_never_asks_for_a_password) {
    const std::pair<std::string, int> cases[] = {
        {"http://ann@other.example/x", URL_NEEDS_PASSWORD},
        {"ftp://ann@other.example:21/x", URL_NEEDS_PASSWORD},
        {"http://ann:pw@other.example/x", 0},
        {"http://other.example/x", 0},
        {"http://ann@other.example", -1},
    };
    for (const auto& [location, result] : cases) {
        std::string text = location;
        ParsedUrl url;
        EXPECT_EQ(ParseServerUrl(text, url), result) << location;
    }
    EXPECT_TRUE(headless::opened_dialogs().empty());
}

TEST_F(UrlParseTest, split_user_info_leaves_host_part_without_at_sign) {
    std::string hostPart = "host:21";
    std::string user = "old";
    std::string password = "kept";
    SplitUserInfo(hostPart, user, password);
    EXPECT_EQ(hostPart, "host:21");
    EXPECT_EQ(user, "old");

    hostPart = "ann@host";
    password.clear();
    SplitUserInfo(hostPart, user, password);
    EXPECT_EQ(hostPart, "host");
    EXPECT_EQ(user, "ann");
    EXPECT_EQ(password, "");
}

TEST(ComposeUrl, writes_empty_password_between_colon_and_at) {
    ParsedUrl url;
    url.scheme = "ftp";
    url.loginUser = "ann";
    url.host = "h";
    url.portText = "000";
    url.path = "/x";
    std::string display;
    std::string stored;
    ComposeUrl(url, display, stored);
    EXPECT_EQ(display, "ftp://ann:@h/x");
    EXPECT_EQ(stored, "ftp://ann:@h/x\r\n");
}

}  // namespace

TEST(UrlPasswordQuestion, a_user_without_password_is_asked_through_the_question_supplied) {
    SetPasswordQuestion(nullptr);
    ParsedUrl url;
    std::string text = "ftp://ann@h/f.zip";
    EXPECT_EQ(ParseUrl(text, url, false), -1) << "nobody to ask: refused";

    SetPasswordQuestion([](const std::string& host, std::string& password) {
        password = host == "h" ? "pw" : "wrong host";
        return 1;
    });
    text = "ftp://ann@h/f.zip";
    EXPECT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.urlPassword, "pw");
    EXPECT_EQ(text, "ftp://ann:**@h/f.zip");
    SetPasswordQuestion(nullptr);
    rememberedPassword.clear();
}

TEST(UrlPasswordQuestion, an_sftp_user_without_password_is_not_asked_since_keys_may_log_in) {
    SetPasswordQuestion([](const std::string&, std::string& password) {
        password = "asked";
        return 1;
    });
    ParsedUrl url;
    std::string text = "sftp://ann@h/f.zip";
    EXPECT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.urlPassword, "");
    EXPECT_EQ(text, "sftp://ann@h/f.zip");
    text = "sftp://ann:secret@h/f.zip";
    EXPECT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(text, "sftp://ann:******@h/f.zip");
    SetPasswordQuestion(nullptr);
}
