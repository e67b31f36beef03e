// ftps:// and ftpes:// as FTP URLs with TLS: their default ports, their flags and their forms.
#include <gtest/gtest.h>

#include "tests/url/url_test_fixture.h"
#include "url/url.h"

namespace {

class UrlFtpTlsSchemes : public UrlWithoutScriptsTest {};

TEST_F(UrlFtpTlsSchemes, parses_implicit_and_explicit_tls_with_their_ports) {
    const struct {
        const char* input;
        const char* scheme;
        bool secure;
        bool explicitTls;
        uint16_t port;
        const char* display;
    } cases[] = {
        {"FTPS://Host/dir/f.bin", "ftps", true, false, 990, "ftps://Host/dir/f.bin"},
        {"ftps://h:2990/f", "ftps", true, false, 2990, "ftps://h:2990/f"},
        {"FtpEs://h/f", "ftpes", false, true, 21, "ftpes://h/f"},
        {"ftpes://ann:pw@[::1]:2121/up/", "ftpes", false, true, 2121, "ftpes://ann:**@[::1]:2121/up/"},
        {"ftp://h/f", "ftp", false, false, 21, "ftp://h/f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::string text = c.input;
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), 0);
        EXPECT_EQ(url.protocol, PROTOCOL_FTP);
        EXPECT_EQ(url.scheme, c.scheme);
        EXPECT_EQ(url.secure, c.secure);
        EXPECT_EQ(url.explicitTls, c.explicitTls);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(text, c.display);
    }
    for (const char* input : {"ftpss://h/f", "ftpe://h/f", "sftps://h/f"}) {
        std::string text = input;
        ParsedUrl url;
        EXPECT_EQ(ParseUrl(text, url, false), -1) << input;
    }
}

TEST_F(UrlFtpTlsSchemes, upload_targets_take_both_schemes) {
    ParsedUrl url;
    ASSERT_EQ(CheckUploadUrl("ftpes://127.0.0.1/incoming/", url), 0);
    EXPECT_TRUE(url.explicitTls);
    EXPECT_EQ(url.port, 21);
    ASSERT_EQ(CheckUploadUrl("ftps://127.0.0.1/incoming/", url), 0);
    EXPECT_TRUE(url.secure);
    EXPECT_EQ(url.port, 990);
}

}  // namespace
