// The fragment is the client's: it never reaches a request, a local name or an FTP path, and the
// list keeps the URL as it was typed.
#include <gtest/gtest.h>

#include <string>

#include "tests/url/url_test_fixture.h"
#include "url/url.h"

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class UrlFragmentTest : public UrlWithoutScriptsTest {};

// 64 hex digits in mixed case, so the table also shows that the digest's digits are kept as typed
// and not turned into one case.
const std::string SHA256 = std::string(32, 'a') + std::string(32, 'F');
const std::string SHA1 = std::string(40, '0');

// The {} defaults let a case leave out what it expects to be empty. Designated initializers must
// follow the order of declaration, so a new field has to be placed with the existing cases in
// mind.
struct FragmentCase {
    const char* name;
    std::string input;
    std::string path;
    std::string fragment{};
    std::string algorithm{};  // empty when the fragment names no digest
    std::string hex{};
    std::string proxyTarget{};
};

// For HTTP and HTTPS the first '#' in the path or query starts the fragment. For FTP and SFTP a
// '#' is part of the name unless a complete digest follows it up to the end: md5 with 32 hex
// digits, sha1 with 40, sha256 with 64 or sha512 with 128. So "#sha256=abc" stays in the path, as
// does a digest followed by "/g". The algorithm is reported in lower case while the fragment keeps
// its spelling.
const FragmentCase FRAGMENT_CASES[] = {
    {.name = "http_fragment_is_cut",
     .input = "http://h/good.bin#part",
     .path = "/good.bin",
     .fragment = "#part",
     .proxyTarget = "http://h/good.bin"},
    {.name = "http_fragment_from_first_hash_after_query",
     .input = "http://h/a?q=1#x#y",
     .path = "/a?q=1",
     .fragment = "#x#y",
     .proxyTarget = "http://h/a?q=1"},
    {.name = "http_empty_fragment",
     .input = "http://h/a.bin#",
     .path = "/a.bin",
     .fragment = "#",
     .proxyTarget = "http://h/a.bin"},
    {.name = "https_digest_is_kept",
     .input = "https://h:8443/f.iso#sha256=" + SHA256,
     .path = "/f.iso",
     .fragment = "#sha256=" + SHA256,
     .algorithm = "sha256",
     .hex = SHA256,
     .proxyTarget = "https://h:8443/f.iso"},
    {.name = "http_hash_in_password_is_no_fragment",
     .input = "http://ann:p#w@h/x",
     .path = "/x",
     .proxyTarget = "http://ann:p#w@h/x"},
    {.name = "ftp_hash_belongs_to_the_name",
     .input = "ftp://h/dir#1/a#b.txt",
     .path = "/dir#1/a#b.txt",
     .proxyTarget = "ftp://h/dir#1/a#b.txt"},
    {.name = "sftp_hash_belongs_to_the_name_as_for_ftp",
     .input = "sftp://h/dir#1/a#b.txt",
     .path = "/dir#1/a#b.txt",
     .proxyTarget = "sftp://h/dir#1/a#b.txt"},
    {.name = "sftp_digest_is_cut",
     .input = "sftp://h/f.iso#sha256=" + SHA256,
     .path = "/f.iso",
     .fragment = "#sha256=" + SHA256,
     .algorithm = "sha256",
     .hex = SHA256,
     .proxyTarget = "sftp://h/f.iso"},
    {.name = "ftp_digest_is_cut",
     .input = "ftp://h/pub/f.iso#sha256=" + SHA256,
     .path = "/pub/f.iso",
     .fragment = "#sha256=" + SHA256,
     .algorithm = "sha256",
     .hex = SHA256,
     .proxyTarget = "ftp://h/pub/f.iso"},
    {.name = "ftp_digest_name_in_any_case",
     .input = "ftp://h/f#SHA1=" + SHA1,
     .path = "/f",
     .fragment = "#SHA1=" + SHA1,
     .algorithm = "sha1",
     .hex = SHA1,
     .proxyTarget = "ftp://h/f"},
    {.name = "ftp_md5_and_sha512",
     .input = "ftp://h/a#md5=" + std::string(32, 'b'),
     .path = "/a",
     .fragment = "#md5=" + std::string(32, 'b'),
     .algorithm = "md5",
     .hex = std::string(32, 'b'),
     .proxyTarget = "ftp://h/a"},
    {.name = "ftp_sha512",
     .input = "ftp://h/a#sha512=" + std::string(128, 'c'),
     .path = "/a",
     .fragment = "#sha512=" + std::string(128, 'c'),
     .algorithm = "sha512",
     .hex = std::string(128, 'c'),
     .proxyTarget = "ftp://h/a"},
    {.name = "ftp_digest_of_wrong_length_is_a_name",
     .input = "ftp://h/f#sha256=abc",
     .path = "/f#sha256=abc",
     .proxyTarget = "ftp://h/f#sha256=abc"},
    {.name = "ftp_digest_with_other_characters_is_a_name",
     .input = "ftp://h/f#sha1=" + std::string(39, '0') + "g",
     .path = "/f#sha1=" + std::string(39, '0') + "g",
     .proxyTarget = "ftp://h/f#sha1=" + std::string(39, '0') + "g"},
    {.name = "ftp_digest_before_more_of_the_name_is_a_name",
     .input = "ftp://h/f#sha1=" + SHA1 + "/g",
     .path = "/f#sha1=" + SHA1 + "/g",
     .proxyTarget = "ftp://h/f#sha1=" + SHA1 + "/g"},
    {.name = "ftp_encoded_hash_is_never_a_fragment",
     .input = "ftp://h/f%23sha1=" + SHA1,
     .path = "/f%23sha1=" + SHA1,
     .proxyTarget = "ftp://h/f%23sha1=" + SHA1},
};

TEST_F(UrlFragmentTest, parses_path_fragment_and_digest_and_keeps_the_url_as_typed) {
    for (const FragmentCase& c : FRAGMENT_CASES) {
        SCOPED_TRACE(c.name);
        // A copy, because ParseUrl may change the text it is given, as it does to hide a password;
        // c.input is still needed for the comparisons below.
        std::string text = c.input;
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), 0);
        EXPECT_EQ(url.path, c.path);
        EXPECT_EQ(url.writtenPath, c.path);
        EXPECT_EQ(url.fragment, c.fragment);
        EXPECT_EQ(url.digest.algorithm, c.algorithm);
        EXPECT_EQ(url.digest.hex, c.hex);
        EXPECT_EQ(url.proxyTarget, c.proxyTarget);
        EXPECT_EQ(url.storedForm, c.input + "\r\n");
        // Cutting and joining must give the input again, so UrlWithoutFragment and ParseUrl have
        // to split at the same character.
        EXPECT_EQ(UrlWithoutFragment(c.input) + url.fragment, c.input);

        // An upload target is split alike; one with a password stops at the message about it.
        if (c.input.find('@') == std::string::npos) {
            ParsedUrl upload;
            ASSERT_EQ(CheckUploadUrl(c.input, upload), 0);
            EXPECT_EQ(upload.path, c.path);
            EXPECT_EQ(upload.fragment, c.fragment);
        }
    }
}

TEST_F(UrlFragmentTest, path_decodes_without_the_fragment) {
    std::string text = "http://ann:pw@h/a%20b.bin#top";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    // The caller's text now shows stars for the password, while storedForm keeps the real one; the
    // fragment survives in both.
    EXPECT_EQ(text, "http://ann:**@h/a%20b.bin#top");
    // ParseUrl has to come first: it cuts "#top" from the path, and decoding then only turns %20
    // into a blank.
    ASSERT_EQ(DecodeForTransfer(url, 0), 0);
    EXPECT_EQ(url.path, "/a b.bin");
    EXPECT_EQ(url.storedForm, "http://ann:pw@h/a%20b.bin#top\r\n");
}

// The first two texts have no path in which a fragment could start. The third has one, but "#b" is
// no digest, so it stays as part of the FTP name.
TEST_F(UrlFragmentTest, text_without_a_path_keeps_whatever_it_holds) {
    EXPECT_EQ(UrlWithoutFragment("http://h#x"), "http://h#x");
    EXPECT_EQ(UrlWithoutFragment("no url#x"), "no url#x");
    EXPECT_EQ(UrlWithoutFragment("FTP://h/a#b"), "FTP://h/a#b");
}

}  // namespace
