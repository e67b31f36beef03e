// With long names kept, a download takes the name its server proposes in Content-Disposition, held
// to the rules of every server-chosen name; with 8.3 names the URL's name stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"

namespace {

constexpr int BOUND_SECONDS = 40;

std::string answer_named(const std::string& disposition, const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Disposition: " + disposition + "\r\n\r\n" + body;
}

TEST(ContentDispositionTest, nginx_names_the_file_with_long_names_and_the_url_names_it_without) {
    auto nginx = NginxPeer::start();
    if (!nginx) {
        GTEST_SKIP() << "nginx is not installed";
    }
    for (const char* dir : {"/named", "/named-utf8"}) {
        std::filesystem::create_directory(nginx->docroot() + dir);
        write_file(nginx->docroot() + dir + "/get.php", std::string("served from ") + dir);
    }
    TempFolder longNames;
    write_file(longNames.path("p.ini"), "[Quorbel]\nLongNames=1\n");
    const ProgramRun run = run_quorbel_in(
        longNames,
        "add " + nginx->url("/named/get.php") + " add " + nginx->url("/named-utf8/get.php") + " receive", "",
        BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output << nginx->log();
    EXPECT_EQ(read_file(longNames.path("plain name.bin")), "served from /named");
    EXPECT_EQ(read_file(longNames.path("gr\xC3\xBC\xC3\x9F"
                                       "e.bin")),
              "served from /named-utf8")
        << "filename* wins";
    EXPECT_FALSE(std::filesystem::exists(longNames.path("get.php")));
    EXPECT_FALSE(std::filesystem::exists(longNames.path("fallback.bin")));
    const std::string index = read_file(longNames.path("urlindex.txt"));
    EXPECT_NE(index.find("plain name.bin\t" + nginx->url("/named/get.php") + "\r\n"), std::string::npos)
        << index;

    TempFolder shortNames;
    const ProgramRun plain =
        run_quorbel_in(shortNames, "add " + nginx->url("/named/get.php") + " receive", "", BOUND_SECONDS);
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(read_file(shortNames.path("get.php")), "served from /named");
    EXPECT_FALSE(std::filesystem::exists(shortNames.path("plain name.bin")));
}

struct HostileCase {
    const char* name;
    std::string disposition;
    std::string savedAs;
};

// Whatever the server writes, the file lands in the download folder under a name of its own, and
// the program's files, another URL's file and a file no download wrote stay as they were.
TEST(ContentDispositionTest, hostile_names_stay_in_the_folder_and_off_the_programs_files) {
    const HostileCase cases[] = {
        {.name = "path_parts",
         .disposition = "attachment; filename=\"../../escape.bin\"",
         .savedAs = "escape.bin"},
        {.name = "absolute", .disposition = "attachment; filename=\"/etc/x.conf\"", .savedAs = "x.conf"},
        {.name = "encoded_parts",
         .disposition = "attachment; filename*=UTF-8''..%2F..%2Fup.bin",
         .savedAs = "up.bin"},
        {.name = "dots_only", .disposition = "attachment; filename=\"..\"", .savedAs = "f.bin"},
        {.name = "hidden", .disposition = "attachment; filename=.bash_profile", .savedAs = "_bash_profile"},
        {.name = "control_characters",
         .disposition = "attachment; filename*=UTF-8''a%1B%5B2Jb%0D.bin",
         .savedAs = "a_[2Jb_.bin"},
        {.name = "bidirectional",
         .disposition = "attachment; filename*=UTF-8''x%E2%80%AEgnp.exe",
         .savedAs = "x_gnp.exe"},
        {.name = "index", .disposition = "attachment; filename=urlindex.txt", .savedAs = "urlind~1.txt"},
        {.name = "list", .disposition = "attachment; filename=URLR.TXT", .savedAs = "URLR~1.TXT"},
        {.name = "other_urls_file", .disposition = "attachment; filename=kept.bin", .savedAs = "kept~1.bin"},
        {.name = "unreadable", .disposition = "attachment; filename=\"open.bin", .savedAs = "f.bin"},
        {.name = "users_own_file", .disposition = "attachment; filename=mine.txt", .savedAs = "mine~1.txt"},
        {.name = "profile", .disposition = "attachment; filename=p.ini", .savedAs = "p~1.ini"},
    };
    for (const HostileCase& c : cases) {
        TempFolder folder;
        write_file(folder.path("p.ini"), "[Quorbel]\nLongNames=1\n");
        write_file(folder.path("urlindex.txt"), "kept.bin\thttp://elsewhere/kept.bin\r\n");
        write_file(folder.path("kept.bin"), "another server's file");
        write_file(folder.path("mine.txt"), "the user's file");
        CannedHttpServer server(answer_named(c.disposition, "hostile"));
        const ProgramRun run =
            run_quorbel_in(folder, "add " + server.url("/f.bin") + " receive", "", BOUND_SECONDS);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
        EXPECT_EQ(read_file(folder.path(c.savedAs)), "hostile") << c.name;
        EXPECT_EQ(read_file(folder.path("kept.bin")), "another server's file") << c.name;
        EXPECT_EQ(read_file(folder.path("mine.txt")), "the user's file") << c.name;
        EXPECT_EQ(read_file(folder.path("p.ini")).rfind("[Quorbel]\nLongNames=1\n", 0), 0u) << c.name;
        EXPECT_EQ(read_file(folder.path("urlindex.txt")).rfind("kept.bin\thttp://elsewhere/kept.bin\r\n", 0),
                  0u)
            << c.name;
    }
}

// The rest of a partial file belongs to that file, whatever name the answer proposes.
TEST(ContentDispositionTest, a_resumed_answer_goes_on_in_the_partial_file) {
    TempFolder folder;
    write_file(folder.path("p.ini"), "[Quorbel]\nLongNames=1\n");
    write_file(folder.path("f.bin"), "the");
    CannedHttpServer server(
        "HTTP/1.0 206 Partial Content\r\nContent-Length: 6\r\nContent-Range: bytes 3-8/9\r\n"
        "Content-Disposition: attachment; filename=other.bin\r\n\r\n whole");
    const ProgramRun run =
        run_quorbel_in(folder, "add " + server.url("/f.bin") + " receive", "", BOUND_SECONDS);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("f.bin")), "the whole");
    EXPECT_FALSE(std::filesystem::exists(folder.path("other.bin")));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("Range: bytes=3-"), std::string::npos);
}

}  // namespace
