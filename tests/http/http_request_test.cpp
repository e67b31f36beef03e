/*
 * Checks the exact text of the GET and PUT requests, at three depths. The Compose functions get a
 * ParsedUrl put together by the small helpers here, a proxy flag and a number, and their text is
 * compared byte for byte. The Build functions work on the test transfer, the global settings and
 * real files in a temporary folder, which decide the range or the length. The last test starts
 * from typed URLs and runs parsing, decoding and composing in that order. Base64Encode is tested
 * as well, since the Authorization line depends on it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "entry/transfer.h"
#include "http/base64.h"
#include "http/http_request.h"
#include "platform/kernel/kernel.h"
#include "settings/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"
#include "tests/url/url_test_fixture.h"
#include "url/url.h"

namespace {

constexpr int DIRECT = 0;
constexpr int PROXY = 1;

// The base the other helpers change. The decoded and the written path start out equal, and
// portText stays empty, which is why the Host line then has no port.
ParsedUrl http_url(const char* host, const char* path) {
    ParsedUrl url;
    url.protocol = PROTOCOL_HTTP;
    url.scheme = "http";
    url.host = host;
    url.port = 80;
    url.path = path;
    url.writtenPath = path;
    url.proxyTarget = std::string("http://") + host + path;
    return url;
}

ParsedUrl with_port(ParsedUrl url, const char* portText) {
    url.portText = portText;
    url.proxyTarget = "http://" + url.host + ":" + portText + url.path;
    return url;
}

// `user` and `password` as DecodeForTransfer leaves them; the URL holds them as written.
ParsedUrl with_credentials(ParsedUrl url, const char* user, const char* password,
                           const char* writtenUser = "", const char* writtenPassword = "") {
    url.loginUser = user;
    url.loginPassword = password;
    // An empty written form means that it equals the decoded one. Where they differ, as "a@" and
    // "a%40", the test can tell which of the two was encoded.
    url.urlUser = *writtenUser ? writtenUser : user;
    url.urlPassword = *writtenPassword ? writtenPassword : password;
    return url;
}

// The path decoded for the local name, and as written for the request.
ParsedUrl with_written_path(ParsedUrl url, const char* written) {
    // proxyTarget keeps the earlier path, so use this for requests that go out without a proxy.
    url.writtenPath = written;
    return url;
}

ParsedUrl ftp_url(const char* host, const char* path) {
    ParsedUrl url = http_url(host, path);
    url.protocol = PROTOCOL_FTP;
    url.scheme = "ftp";
    url.proxyTarget = std::string("ftp://") + host + path;
    return url;
}

ParsedUrl https_url(const char* host, const char* path) {
    ParsedUrl url = http_url(host, path);
    url.scheme = "https";
    // The proxy target is filled in below although the request must not use it: the composer has
    // to go by more than whether a target is there.
    url.secure = true;
    url.port = 443;
    url.proxyTarget = std::string("https://") + host + path;
    return url;
}

ParsedUrl with_script(ParsedUrl url) {
    url.scriptInUse = 1;
    // With no target left, a request through the proxy asks for the path, just as a direct one
    // does.
    url.proxyTarget.clear();
    return url;
}

TEST(Base64Encode, pads_the_last_group) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Encode("foo"), "Zm9v");
    EXPECT_EQ(Base64Encode("foob"), "Zm9vYg==");
    EXPECT_EQ(Base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    // The length is given because the third byte is a NUL. The bits 111110 111111 111100 000000
    // are 62, 63, 60 and 0, which reach the two signs of the alphabet, '+' and '/'.
    EXPECT_EQ(Base64Encode(std::string("\xFB\xFF\x00", 3)), "+/8A");
}

// A line break in the text would cut the Authorization line in two. 300 bytes are 100 groups of
// three, and each becomes four characters: 400.
TEST(Base64Encode, writes_one_line_however_long) {
    std::string encoded = Base64Encode(std::string(300, 'a'));
    EXPECT_EQ(encoded.size(), 400u);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
}

struct RequestCase {
    const char* name;
    ParsedUrl url;
    int firewall;
    // The first byte wanted for a GET, where 0 means no Range line; for a PUT the same field holds
    // the content length.
    LONG rangeStart;
    const char* expected;
};

// The order of the lines is part of what is checked: Host, Range, Accept, Authorization. The last
// is written only if user and password are both there.
TEST(ComposeGetRequest, writes_request_texts_byte_for_byte) {
    const ParsedUrl plain = http_url("h", "/a/b.zip");
    // Blanks are escaped but a percent sign is not escaped again: a space becomes %20, while a
    // written %25 stays %25. An IPv6 host gets brackets, or its colons could not be told from the
    // one before the port.
    const RequestCase cases[] = {
        {"direct", plain, DIRECT, 0, "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"range_512", plain, DIRECT, 512,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nRange: bytes=512-\r\nAccept: */*\r\n\r\n"},
        {"host_with_port", with_port(plain, "8080"), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h:8080\r\nAccept: */*\r\n\r\n"},
        {"proxy_target", with_port(plain, "8080"), PROXY, 0,
         "GET http://h:8080/a/b.zip HTTP/1.0\r\nHost: h:8080\r\nAccept: */*\r\n\r\n"},
        {"proxy_with_script_asks_for_path", with_script(plain), PROXY, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"script_without_proxy_asks_for_path", with_script(plain), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"ftp_url_through_proxy", ftp_url("h", "/pub/f.zip"), PROXY, 0,
         "GET ftp://h/pub/f.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"credentials_without_padding", with_credentials(plain, "a", "b"), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\nAuthorization: Basic YTpi\r\n\r\n"},
        {"credentials_padded_twice", with_credentials(plain, "ab", "c"), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\nAuthorization: Basic YWI6Yw==\r\n\r\n"},
        {"credentials_padded_once", with_credentials(plain, "ab", "cd"), DIRECT, 512,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nRange: bytes=512-\r\nAccept: */*\r\n"
         "Authorization: Basic YWI6Y2Q=\r\n\r\n"},
        {"credentials_decoded_as_for_ftp", with_credentials(plain, "a@", "b", "a%40", "b"), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\nAuthorization: Basic YUA6Yg==\r\n\r\n"},
        {"escapes_sent_as_written",
         with_written_path(http_url("h", "/what?.bin?q=a&b"), "/what%3F.bin?q=a%26b"), DIRECT, 0,
         "GET /what%3F.bin?q=a%26b HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"percent_sent_as_written", with_written_path(http_url("h", "/100%.bin"), "/100%25.bin"), DIRECT, 0,
         "GET /100%25.bin HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"user_without_password", with_credentials(plain, "ann", ""), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"password_without_user", with_credentials(plain, "", "pw"), DIRECT, 0,
         "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"blanks_escaped_in_request_line", http_url("h", "/my file\t.zip"), DIRECT, 0,
         "GET /my%20file%09.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"blanks_escaped_in_proxy_target", http_url("h", "/my file.zip"), PROXY, 0,
         "GET http://h/my%20file.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
        {"ipv6_literal_in_brackets", with_port(http_url("::1", "/x"), "8080"), DIRECT, 0,
         "GET /x HTTP/1.0\r\nHost: [::1]:8080\r\nAccept: */*\r\n\r\n"},
        // Through the proxy an https:// request travels inside the CONNECT tunnel, to the origin.
        {"https_through_proxy_asks_for_path", https_url("h", "/a"), PROXY, 0,
         "GET /a HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeGetRequest(c.url, c.firewall, c.rangeStart), c.expected);
    }
}

// An empty file still gets its Content-length of 0, unlike the range of a GET, which is left out
// at 0.
TEST(ComposePutRequest, writes_request_texts_byte_for_byte) {
    const ParsedUrl plain = http_url("h", "/up/f.bin");
    const RequestCase cases[] = {
        {"empty_file", plain, DIRECT, 0,
         "PUT /up/f.bin HTTP/1.0\r\nHost: h\r\nContent-length: 0\r\n"
         "Content-Type: Application/Octet-stream\r\n\r\n"},
        {"credentials_after_content_type", with_credentials(with_port(plain, "81"), "ann", "pw"), DIRECT,
         2000,
         "PUT /up/f.bin HTTP/1.0\r\nHost: h:81\r\nContent-length: 2000\r\n"
         "Content-Type: Application/Octet-stream\r\nAuthorization: Basic YW5uOnB3\r\n\r\n"},
        {"proxy_target", ftp_url("h", "/in/f.bin"), PROXY, 7,
         "PUT ftp://h/in/f.bin HTTP/1.0\r\nHost: h\r\nContent-length: 7\r\n"
         "Content-Type: Application/Octet-stream\r\n\r\n"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposePutRequest(c.url, c.firewall, c.rangeStart), c.expected);
    }
}

// A path of 1505 characters, so a fixed buffer of a smaller size would show up as a cut request.
TEST(ComposeGetRequest, keeps_a_long_url_whole) {
    std::string path = "/" + std::string(1500, 'p') + ".zip";
    ParsedUrl url = http_url("h", path.c_str());
    EXPECT_EQ(ComposeGetRequest(url, DIRECT, 0),
              "GET " + path + " HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n");
    // The 4 is the length of "GET ", so the comparison covers the method and the whole target.
    EXPECT_EQ(ComposeGetRequest(url, PROXY, 0).substr(0, 4 + url.proxyTarget.size()),
              "GET " + url.proxyTarget);
}

// The builders with the transfer in progress and the settings: the local file decides the range.
class BuildRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // settings is global, so it is saved before the first change and put back in TearDown for
        // the tests that follow.
        savedSettings_ = settings;
        FreshTestTransfer();
        settings.DOWNLOAD = native_to_dos(folder.path());
        settings.Firewall = 0;
        settings.ResumeOption = 0;
        TestTransfer().url = http_url("h", "/a/b.zip");
        TestTransfer().localName = "b.zip";
        // 7 and 77 are values the builder does not produce here, so a test can see whether it
        // wrote a field or left it alone.
        TestTransfer().resuming = 7;
        TestTransfer().startPosition = 77;
    }
    void TearDown() override {
        settings = savedSettings_;
        FreshTestTransfer();
    }

    TempFolder folder;

  private:
    Settings savedSettings_;
};

// The 512 bytes on disk are numbers 0 to 511, so the rest begins at 512. Both the Range line and
// startPosition have to say so, or the new data would not join the old.
TEST_F(BuildRequestTest, resumes_half_file_with_range) {
    write_file(folder.path("b.zip"), std::string(512, 'x'));
    std::string request;
    EXPECT_EQ(BuildGetRequest(TestTransfer(), request), 0);
    EXPECT_EQ(request, "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nRange: bytes=512-\r\nAccept: */*\r\n\r\n");
    EXPECT_EQ(TestTransfer().resuming, 1);
    EXPECT_EQ(TestTransfer().startPosition, 512);
}

TEST_F(BuildRequestTest, asks_for_whole_file_when_overwriting_or_nothing_is_there) {
    const char* whole = "GET /a/b.zip HTTP/1.0\r\nHost: h\r\nAccept: */*\r\n\r\n";
    struct Situation {
        const char* name;
        int resumeOption;
        // An empty string makes an empty file, which is a different case from no file.
        const char* localContents;  // nullptr: no local file
    };
    const Situation situations[] = {
        {"overwrite", 1, "0123456789"},
        {"empty_local_file", 0, ""},
        {"no_local_file", 0, nullptr},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        // Clears what the round before left; remove() does not mind a missing file.
        std::filesystem::remove(folder.path("b.zip"));
        if (s.localContents) {
            write_file(folder.path("b.zip"), s.localContents);
        }
        settings.ResumeOption = s.resumeOption;
        // Set again in each round because the builder has turned it into 0. startPosition needs no
        // such reset: it must stay 77 throughout, for it is written only when resuming.
        TestTransfer().resuming = 7;
        std::string request;
        EXPECT_EQ(BuildGetRequest(TestTransfer(), request), 0);
        EXPECT_EQ(request, whole);
        EXPECT_EQ(TestTransfer().resuming, 0);
        EXPECT_EQ(TestTransfer().startPosition, 77);
    }
}

// The local file is the entry's folder plus the last part of the URL's path: /up/f.bin leads to
// f.bin there. An empty file can be sent.
TEST_F(BuildRequestTest, announces_the_size_of_the_file_to_send) {
    TestTransfer().localDirectory = native_to_dos(folder.path()) + "\\";
    TestTransfer().url = http_url("h", "/up/f.bin");
    write_file(folder.path("f.bin"), "");
    std::string request;
    EXPECT_EQ(BuildPutRequest(TestTransfer(), request), 0);
    EXPECT_EQ(TestTransfer().localPath, native_to_dos(folder.path()) + "\\f.bin");
    EXPECT_EQ(request,
              "PUT /up/f.bin HTTP/1.0\r\nHost: h\r\nContent-length: 0\r\n"
              "Content-Type: Application/Octet-stream\r\n\r\n");

    // The size is read anew on each call, so the second request announces the grown file.
    write_file(folder.path("f.bin"), std::string(1000, 'z'));
    EXPECT_EQ(BuildPutRequest(TestTransfer(), request), 0);
    EXPECT_NE(request.find("\r\nContent-length: 1000\r\n"), std::string::npos);
}

// The name comes from the entry's URL alone; a decoded '\\', '/' or ".." never reaches another folder.
TEST_F(BuildRequestTest, refuses_put_of_a_name_that_leads_out_of_the_entrys_folder) {
    TestTransfer().localDirectory = native_to_dos(folder.path()) + "\\sub\\";
    // Decoded, the last parts are \..\secret.key, ../secret.key and "..". Splitting the written
    // path at its slashes is not enough, since the separators appear only after decoding.
    for (const char* written : {"/x/%5C..%5Csecret.key", "/x/..%2Fsecret.key", "/x/%2E%2E"}) {
        TestTransfer().url = with_written_path(http_url("h", "/x/\\..\\secret.key"), written);
        std::string request = "unchanged";
        EXPECT_EQ(BuildPutRequest(TestTransfer(), request), -1) << written;
        EXPECT_EQ(request, "unchanged");
        // The empty path shows that the name itself was refused. A file that merely cannot be
        // examined also gives -1, but then localPath is filled, as the next test expects.
        EXPECT_EQ(TestTransfer().localPath, "");
    }
}

// localPath is set before the file is looked at, so it names the missing file after the failure,
// while the request is left untouched.
TEST_F(BuildRequestTest, refuses_put_of_a_file_that_cannot_be_examined) {
    TestTransfer().localDirectory = native_to_dos(folder.path()) + "\\";
    TestTransfer().url = http_url("h", "/up/missing.bin");
    std::string request = "unchanged";
    EXPECT_EQ(BuildPutRequest(TestTransfer(), request), -1);
    EXPECT_EQ(request, "unchanged");
    EXPECT_EQ(TestTransfer().localPath, native_to_dos(folder.path()) + "\\missing.bin");
}

}  // namespace

namespace {

class RequestFromUrlTest : public UrlWithoutScriptsTest {};

// Parsed as typed, so the fragment takes the way every request does.
TEST_F(RequestFromUrlTest, requests_stop_at_the_fragment_and_an_ftp_name_keeps_its_hash) {
    // In an http URL '#' starts the fragment, which is not sent. In an ftp URL it belongs to the
    // file name, and is written %23 so that the proxy does not take it for a fragment.
    struct Case {
        const char* name;
        const char* typed;
        int firewall;
        const char* requestLine;
    };
    const Case cases[] = {
        {"direct", "http://h/good.bin#part", DIRECT, "GET /good.bin HTTP/1.0\r\n"},
        {"through_proxy", "http://h:81/good.bin?x=1#part", PROXY,
         "GET http://h:81/good.bin?x=1 HTTP/1.0\r\n"},
        {"ftp_name_through_proxy", "ftp://h/a#b.txt", PROXY, "GET ftp://h/a%23b.txt HTTP/1.0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.typed;
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), 0);
        // Decoding follows parsing and comes before composing, because it fills in the login and
        // the decoded path the request is made from.
        ASSERT_EQ(DecodeForTransfer(url, 0), 0);
        const std::string request = ComposeGetRequest(url, c.firewall, 0);
        // Keeps the first line with its line feed, so text left over after the version would fail
        // the comparison too.
        EXPECT_EQ(request.substr(0, request.find('\n') + 1), c.requestLine);
    }
}

}  // namespace
