// https:// as the third scheme and IPv6 literals in brackets, through the parser, the composed
// forms, the upload check and the batch front-end's NEW dialog.
#include <gtest/gtest.h>

#include "settings/settings.h"
#include "tests/support/program_run.h"
#include "tests/url/url_test_fixture.h"
#include "url/url.h"

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class UrlHttpsAndLiterals : public UrlWithoutScriptsTest {};

TEST_F(UrlHttpsAndLiterals, parses_https_and_bracketed_literals) {
    const struct {
        const char* input;
        const char* scheme;
        bool secure;
        const char* host;
        uint16_t port;
        const char* display;
    } cases[] = {
        {"HTTPS://Example.org/file.zip", "https", true, "Example.org", 443, "https://Example.org/file.zip"},
        {"hTtPs://h:8443/a", "https", true, "h", 8443, "https://h:8443/a"},
        {"https://h:443/a", "https", true, "h", 443, "https://h:443/a"},
        {"http://h/a", "http", false, "h", 80, "http://h/a"},
        {"http://[::1]:8080/x", "http", false, "::1", 8080, "http://[::1]:8080/x"},
        {"https://[2001:DB8::1]/x", "https", true, "2001:DB8::1", 443, "https://[2001:DB8::1]/x"},
        {"ftp://[::ffff:127.0.0.1]/f", "ftp", false, "::ffff:127.0.0.1", 21, "ftp://[::ffff:127.0.0.1]/f"},
        {"http://[::1]:/x", "http", false, "::1", 80, "http://[::1]/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // ParseUrl() rewrites its argument into the display form, so it gets a copy and the table
        // entry stays available for the last check.
        std::string text = c.input;
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), 0);
        // https shares the protocol value of http; only the secure flag and the scheme tell them
        // apart.
        EXPECT_EQ(url.protocol, c.scheme[0] == 'f' ? PROTOCOL_FTP : PROTOCOL_HTTP);
        EXPECT_EQ(url.scheme, c.scheme);
        EXPECT_EQ(url.secure, c.secure);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(text, c.display);
        EXPECT_EQ(url.storedForm, std::string(c.display) + "\r\n");
        const std::string input = c.input;
        EXPECT_EQ(url.proxyTarget, c.scheme + input.substr(input.find("://")));  // verbatim after the scheme
    }
}

TEST_F(UrlHttpsAndLiterals, refuses_brackets_that_hold_no_ipv6_literal) {
    // In order: no closing bracket, text between bracket and path, a name instead of an address,
    // nothing inside, a second closing bracket, and an unknown scheme. A refused text must come
    // back unchanged.
    for (const char* input : {"http://[::1/x", "http://[::1]x/a", "http://[example.org]/a", "http://[]/a",
                              "http://[::1]]/a", "httpss://h/a"}) {
        std::string text = input;
        ParsedUrl url;
        EXPECT_EQ(ParseUrl(text, url, false), -1) << input;
        EXPECT_EQ(text, input);
    }
}

TEST_F(UrlHttpsAndLiterals, literal_with_user_keeps_brackets_in_both_forms) {
    std::string text = "https://ann:pw@[::1]:8443/private/f";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_EQ(url.urlUser, "ann");
    EXPECT_EQ(url.host, "::1");
    // The display form hides the password behind asterisks, while the stored form keeps it because
    // the URL has to be usable again later.
    EXPECT_EQ(text, "https://ann:**@[::1]:8443/private/f");
    EXPECT_EQ(url.storedForm, "https://ann:pw@[::1]:8443/private/f\r\n");
    // The host is held without brackets, so code that composes a URL must go through
    // UrlHostText(), which puts them back for a literal and leaves a name alone.
    EXPECT_EQ(UrlHostText(url.host), "[::1]");
    EXPECT_EQ(UrlHostText("example.org"), "example.org");
}

TEST_F(UrlHttpsAndLiterals, upload_check_takes_https_and_literals) {
    ParsedUrl url;
    ASSERT_EQ(CheckUploadUrl("HTTPS://[::1]:8443/upload/", url), 0);
    EXPECT_TRUE(url.secure);
    EXPECT_EQ(url.host, "::1");
    EXPECT_EQ(url.port, 8443);
    EXPECT_EQ(url.path, "/upload/");
    // Brackets around a plain name are refused here just as in ParseUrl().
    EXPECT_EQ(CheckUploadUrl("https://[nope]/upload/", url), -1);
}

TEST(UrlHttpsBatch, new_dialog_takes_https_and_literal_urls_into_the_list_and_file) {
    TempFolder folder;
    // Runs the program in a folder of its own with two add commands followed by list, so the URLs
    // pass through the same input path a user takes.
    ProgramRun run = run_quorbel_in(folder, " add https://example.org/file.zip add http://[::1]:8080/x list");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\tAwaiting_command\thttps://example.org/file.zip\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\tAwaiting_command\thttp://[::1]:8080/x\n"), std::string::npos) << run.output;
    // The printed list ends its lines with LF, the file with CR LF. Reading the file as well shows
    // that the entry was saved and not merely printed.
    const std::string file = read_file(folder.path("urlr.txt"));
    EXPECT_NE(file.find("Awaiting_command\thttp://[::1]:8080/x\r\n"), std::string::npos) << file;
}

}  // namespace
