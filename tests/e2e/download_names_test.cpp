// Names that downloads take in their folder: two URLs with one short name, and names of the
// program's own files, with the real binary against servers on loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/canned_http_server.h"
#include "tests/support/program_run.h"

namespace {

std::string answer_with(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Both are "longname.bin" as 8.3 names; the second used to resume into the first one's file.
TEST(DownloadNamesTest, two_urls_with_one_short_name_get_a_file_each) {
    TempFolder folder;
    CannedHttpServer one(answer_with("first file"));
    CannedHttpServer two(answer_with("second one"));
    const ProgramRun run = run_quorbel_in(
        folder, "add " + one.url("/longname-one.bin") + " add " + two.url("/longname-two.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("longname.bin")), "first file");
    EXPECT_EQ(read_file(folder.path("longna~1.bin")), "second one");
    EXPECT_NE(run.output.find(": longna~1.bin\n"), std::string::npos) << run.output;
    const std::string index = read_file(folder.path("urlindex.txt"));
    EXPECT_NE(index.find("longname.bin\t" + one.url("/longname-one.bin") + "\r\n"), std::string::npos)
        << index;
    EXPECT_NE(index.find("longna~1.bin\t" + two.url("/longname-two.bin") + "\r\n"), std::string::npos)
        << index;

    // A later run of the second URL finds its own file complete, not the first one's.
    const ProgramRun again = run_quorbel_in(folder, "add " + two.url("/longname-two.bin") + " receive");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(read_file(folder.path("longname.bin")), "first file");
    EXPECT_EQ(read_file(folder.path("longna~1.bin")), "second one");
}

// Without a DOWNLOAD setting the downloads land in the program directory, beside the lists.
TEST(DownloadNamesTest, a_download_never_replaces_the_programs_own_files) {
    TempFolder folder;
    write_file(folder.path("pxhttp.txt"), "TIMEOUT 5\r\nEXIT\r\n");
    CannedHttpServer server(answer_with("from the server"));
    const ProgramRun run =
        run_quorbel_in(folder, "add " + server.url("/pxhttp.txt") + " add " + server.url("/a/urlr.txt") +
                                   " add " + server.url("/b/urlr.don") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("pxhttp.txt")), "TIMEOUT 5\r\nEXIT\r\n");
    EXPECT_EQ(read_file(folder.path("pxhttp~1.txt")), "from the server");
    EXPECT_EQ(read_file(folder.path("urlr~1.txt")), "from the server");
    EXPECT_EQ(read_file(folder.path("urlr~1.don")), "from the server") << "not the finished entries";
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "") << "the list, emptied by the run, not a download";
    EXPECT_NE(run.output.find(": urlr~1.txt\n"), std::string::npos) << run.output;
}

// With DOWNLOAD apart from the program directory, a server used to write over that folder's index
// (directly or through a redirect), or resume it with lines of its choosing, and so bind its URL
// to another server's file.
TEST(DownloadNamesTest, no_download_takes_the_index_the_lock_or_the_work_file_of_any_folder) {
    TempFolder folder;
    const std::string dl = folder.path("dl");
    std::filesystem::create_directory(dl);
    write_file(folder.path("p.ini"), "[Quorbel]\nDOWNLOAD=" + dl + "\n");
    const std::string kept = "kept.bin\thttp://elsewhere/kept.bin\r\n";
    write_file(dl + "/urlindex.txt", kept);
    write_file(dl + "/kept.bin", "another server's file");
    const std::string forged = "\r\nkept.bin\thttp://127.0.0.1/forged.bin\r\n";
    CannedHttpServer server(answer_with(forged));
    CannedHttpServer redirect({"HTTP/1.0 302 Found\r\nLocation: /urlindex.txt\r\n\r\n", answer_with(forged)});
    const ProgramRun run = run_quorbel_in(
        folder, "add " + server.url("/urlindex.txt") + " add " + server.url("/quorbel.lck") + " add " +
                    server.url("/Temp.txt") + " add " + redirect.url("/innocent.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string index = read_file(dl + "/urlindex.txt");
    EXPECT_EQ(index.find("forged"), std::string::npos) << index;
    EXPECT_EQ(index.rfind(kept, 0), 0u) << index;
    EXPECT_EQ(read_file(dl + "/kept.bin"), "another server's file");
    for (const char* name : {"urlind~1.txt", "quorbe~1.lck", "Temp~1.txt", "urlind~2.txt"}) {
        EXPECT_EQ(read_file(dl + "/" + name), forged) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dl + "/quorbel.lck"));
    EXPECT_EQ(read_file(dl + "/Temp.txt").rfind("HTTP/1.0 200 OK\r\n", 0), 0u)
        << "the work file holds a header";
}

// The path is decoded for the server; the name made from it must not carry what it decodes to.
TEST(DownloadNamesTest, control_and_bidirectional_characters_of_a_url_never_reach_a_file_name) {
    const struct {
        const char* longNames;
        const char* path;
        const char* name;
    } cases[] = {
        {"0", "/%1b%5b2J%07.bin", "_[2J_.bin"},
        {"0", "/%01%02", "__"},
        {"1", "/%e2%80%aegnp.exe", "_gnp.exe"},
        {"1", "/caf%e9.txt", "caf_.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TempFolder folder;
        write_file(folder.path("p.ini"), std::string("[Quorbel]\nLongNames=") + c.longNames + "\n");
        CannedHttpServer server(answer_with("body"));
        const ProgramRun run = run_quorbel_in(folder, "add '" + server.url(c.path) + "' receive");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(read_file(folder.path(c.name)), "body");
    }
}

}  // namespace
