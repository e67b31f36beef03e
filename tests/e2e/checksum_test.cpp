// A download that carries a digest (the URL's "#sha256=HEX", else the server's Digest or
// Repr-Digest) is checked once it has all arrived: a match is named in the final line, a mismatch
// fails the entry with "Checksum_mismatch" and moves the file aside, where nothing is replaced.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

constexpr int BOUND_SECONDS = 40;
constexpr const char* GOOD = "good bytes";
constexpr const char* BAD = "bad bytes!";
constexpr const char* GOOD_SHA256 = "d6004ba597d097dfd95ac55076dbf03325b89d41b94fe8366c310a779ae57be5";
constexpr const char* GOOD_SHA256_BASE64 = "1gBLpZfQl9/ZWsVQdtvwMyW4nUG5T+g2bDEKd5rle+U=";
constexpr const char* GOOD_SHA512_BASE64 =
    "zQZfDOTbwAuWa2SDZYA07fu2wfKW1UVp5lLJ2uOm4+Oz8Vs2n2D7egHfcTn+EqtUNDMDdrdglhhwtJHulnd6KA==";
constexpr const char* BAD_SHA256_BASE64 = "GBOVw9m9qLl1j8B1tWsP8ww+yKhTBwrKCwoVyypiG98=";
constexpr const char* GOOD_MD5 = "f02e433b569b29448efad74b64a55192";

std::string answer(const std::string& body, const std::string& fields = "") {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + fields + "\r\n" +
           body;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct DigestCase {
    const char* name;
    std::string fragment;
    std::string fields;
    std::string body;
    bool verified;
    std::string algorithm;  // named in the final line when verified
};

TEST(ChecksumTest, the_digest_of_the_fragment_or_the_server_decides) {
    const std::string upperHex = [] {
        std::string hex = GOOD_SHA256;
        for (char& c : hex) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return hex;
    }();
    const DigestCase cases[] = {
        {.name = "fragment_matches_in_any_case",
         .fragment = "#sha256=" + upperHex,
         .fields = "",
         .body = GOOD,
         .verified = true,
         .algorithm = "sha256"},
        {.name = "fragment_md5_matches",
         .fragment = std::string("#md5=") + GOOD_MD5,
         .fields = "",
         .body = GOOD,
         .verified = true,
         .algorithm = "md5"},
        {.name = "fragment_differs",
         .fragment = std::string("#sha256=") + GOOD_SHA256,
         .fields = "",
         .body = BAD,
         .verified = false,
         .algorithm = ""},
        {.name = "digest_field_matches",
         .fragment = "",
         .fields =
             std::string("Digest: MD5=AAAAAAAAAAAAAAAAAAAAAA==, SHA-256=") + GOOD_SHA256_BASE64 + "\r\n",
         .body = GOOD,
         .verified = true,
         .algorithm = "sha256"},
        {.name = "repr_digest_outweighs_digest",
         .fragment = "",
         .fields = std::string("Digest: SHA-256=") + BAD_SHA256_BASE64 +
                   "\r\nRepr-Digest: sha-512=:" + GOOD_SHA512_BASE64 + ":\r\n",
         .body = GOOD,
         .verified = true,
         .algorithm = "sha512"},
        {.name = "server_digest_differs",
         .fragment = "",
         .fields = std::string("Repr-Digest: sha-256=:") + GOOD_SHA256_BASE64 + ":\r\n",
         .body = BAD,
         .verified = false,
         .algorithm = ""},
        {.name = "fragment_outweighs_server",
         .fragment = std::string("#sha256=") + GOOD_SHA256,
         .fields = std::string("Repr-Digest: sha-256=:") + BAD_SHA256_BASE64 + ":\r\n",
         .body = GOOD,
         .verified = true,
         .algorithm = "sha256"},
    };
    for (const DigestCase& c : cases) {
        TempFolder folder;
        CannedHttpServer server(answer(c.body, c.fields));
        const std::string url = server.url("/t.bin") + c.fragment;
        const ProgramRun run = run_quorbel_in(folder, "add " + url + " receive", "", BOUND_SECONDS);
        const std::string list = read_file(folder.path("urlr.txt"));
        if (c.verified) {
            EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
            EXPECT_EQ(read_file(folder.path("t.bin")), GOOD) << c.name;
            EXPECT_TRUE(has(run.output, url + ": received, " + c.algorithm + " verified, saved as "))
                << c.name << "\n"
                << run.output;
            EXPECT_TRUE(has(read_file(folder.path("logr.txt")), url)) << c.name;
        } else {
            EXPECT_TRUE(has(list, " Checksum_mismatch")) << c.name << "\n" << list;
            EXPECT_TRUE(has(run.output, url + ": failed: Checksum_mismatch")) << c.name << "\n" << run.output;
            EXPECT_FALSE(std::filesystem::exists(folder.path("t.bin"))) << c.name;
            EXPECT_EQ(read_file(folder.path("t.bin.bad")), BAD) << c.name;
        }
    }
}

// The repeat pass finds no file to resume and fetches it whole; a ".bad" file already there, which
// may be anybody's, is left as it was.
TEST(ChecksumTest, a_mismatch_is_fetched_whole_by_the_repeat_pass_beside_an_older_bad_file) {
    TempFolder folder;
    write_file(folder.path("p.ini"), "[Quorbel]\nCycleDownload=1\nResumeOption=0\n");
    write_file(folder.path("t.bin.bad"), "someone's");
    const std::string digest = std::string("Digest: SHA-256=") + GOOD_SHA256_BASE64 + "\r\n";
    CannedHttpServer server(std::vector<std::string>{answer(BAD, digest), answer(GOOD, digest)});
    const ProgramRun run =
        run_quorbel_in(folder, "add " + server.url("/t.bin") + " receive", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("t.bin")), GOOD);
    EXPECT_EQ(read_file(folder.path("t.bin.1.bad")), BAD);
    EXPECT_EQ(read_file(folder.path("t.bin.bad")), "someone's");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(has(server.requests()[1], "Range:")) << server.requests()[1];
    EXPECT_TRUE(has(run.output, "received, sha256 verified, saved as ")) << run.output;
}

TEST(ChecksumTest, an_ftp_download_is_checked_against_its_fragment) {
    auto peer = PyftpdPeer::start();
    if (!peer) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempFolder folder;
    write_file(peer->root() + "/good.bin", GOOD);
    write_file(peer->root() + "/bad.bin", BAD);
    const std::string fragment = std::string("#sha256=") + GOOD_SHA256;
    const ProgramRun run = run_quorbel_in(
        folder,
        "add " + peer->url("/good.bin") + fragment + " add " + peer->url("/bad.bin") + fragment + " receive",
        "", BOUND_SECONDS);
    EXPECT_EQ(read_file(folder.path("good.bin")), GOOD);
    EXPECT_EQ(read_file(folder.path("bad.bin.bad")), BAD);
    EXPECT_TRUE(has(read_file(folder.path("urlr.txt")), peer->url("/bad.bin") + fragment))
        << read_file(folder.path("urlr.txt"));
    EXPECT_TRUE(has(read_file(folder.path("urlr.txt")), " Checksum_mismatch"));
    EXPECT_TRUE(has(run.output, peer->url("/good.bin") + fragment + ": received, sha256 verified"))
        << run.output;
}

// Text type would turn the CR LF of a ".txt" into LF, and no digest of the server's file would match.
TEST(ChecksumTest, an_ftp_text_file_with_a_digest_comes_byte_for_byte) {
    auto peer = PyftpdPeer::start();
    if (!peer) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempFolder folder;
    write_file(peer->root() + "/notes.txt", "one\r\ntwo\r\n");
    const std::string fragment = "#sha256=6f4792b265fe72790b344fd3ef5294701d9d087bed9fce815c0f4bbad6d2ed87";
    const ProgramRun run =
        run_quorbel_in(folder, "add " + peer->url("/notes.txt") + fragment + " receive", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("notes.txt")), "one\r\ntwo\r\n");
}

}  // namespace

namespace {

// A local file of the whole size is complete only when the digest agrees: else it is set aside and
// fetched again, whole, from nginx as from pyftpdlib.
TEST(ChecksumTest, the_digest_decides_whether_a_local_file_of_the_whole_size_exists) {
    auto nginx = NginxPeer::start();
    auto ftp = PyftpdPeer::start();
    if (!nginx || !ftp) {
        GTEST_SKIP() << "nginx or pyftpdlib is not installed";
    }
    write_file(nginx->docroot() + "/same.bin", GOOD);
    write_file(nginx->docroot() + "/other.bin", GOOD);
    write_file(ftp->root() + "/fsame.bin", GOOD);
    write_file(ftp->root() + "/fother.bin", GOOD);
    TempFolder folder;
    for (const char* name : {"same.bin", "fsame.bin"}) {
        write_file(folder.path(name), GOOD);
    }
    for (const char* name : {"other.bin", "fother.bin"}) {
        write_file(folder.path(name), BAD);  // the same length
    }
    const std::string fragment = std::string("#sha256=") + GOOD_SHA256;
    std::string args;
    const std::string urls[] = {nginx->url("/same.bin"), nginx->url("/other.bin"), ftp->url("/fsame.bin"),
                                ftp->url("/fother.bin")};
    for (const std::string& url : urls) {
        args += "add " + url + fragment + " ";
    }
    const ProgramRun run = run_quorbel_in(folder, args + "receive", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* name : {"same.bin", "other.bin", "fsame.bin", "fother.bin"}) {
        EXPECT_EQ(read_file(folder.path(name)), GOOD) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path("same.bin.bad")));
    EXPECT_FALSE(std::filesystem::exists(folder.path("fsame.bin.bad")));
    EXPECT_EQ(read_file(folder.path("other.bin.bad")), BAD);
    EXPECT_EQ(read_file(folder.path("fother.bin.bad")), BAD);
    EXPECT_TRUE(has(run.output, urls[0] + fragment + ": skipped: File Exists")) << run.output;
    EXPECT_TRUE(has(run.output, urls[2] + fragment + ": skipped: File Exists")) << run.output;
    EXPECT_TRUE(has(run.output, urls[1] + fragment + ": received, sha256 verified")) << run.output;
    EXPECT_TRUE(has(run.output, urls[3] + fragment + ": received, sha256 verified")) << run.output;
}

}  // namespace

namespace {

TEST(ChecksumTest, a_redirected_entry_keeps_the_digest_of_its_url) {
    TempFolder folder;
    CannedHttpServer server(std::vector<std::string>{
        "HTTP/1.0 302 Found\r\nLocation: /mirror/t.bin\r\nContent-Length: 0\r\n\r\n", answer(BAD)});
    const std::string fragment = std::string("#sha256=") + GOOD_SHA256;
    const ProgramRun run =
        run_quorbel_in(folder, "add " + server.url("/t.bin") + fragment + " receive", "", BOUND_SECONDS);
    const std::string list = read_file(folder.path("urlr.txt"));
    EXPECT_TRUE(has(list, server.url("/mirror/t.bin") + fragment)) << list;
    EXPECT_TRUE(has(list, " Checksum_mismatch")) << list;
    EXPECT_EQ(read_file(folder.path("t.bin.bad")), BAD);
}

}  // namespace
