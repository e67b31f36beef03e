// Downloads and uploads over HTTP with the real binary against nginx on loopback, checked byte for
// byte in the files, the queue files and the logs.
#include <gtest/gtest.h>

#include "tests/support/cutting_relay.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

// Drives the program the way a user would and judges it by what it leaves behind. Each test gets
// its own nginx and its own folder: serve() puts bytes on the server, quorbel() runs one command
// line in the folder, and local() reads back a result. Settings in p.ini and partly downloaded
// files have to be written before the run they are meant to affect. A finished entry leaves its
// queue file (urlr.txt for downloads, urls.txt for uploads) and gains a log record, while a failed
// one stays queued with a mark and the exit status is 1.
class HttpTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        nginx = NginxPeer::start();
        if (!nginx) {
            GTEST_SKIP() << "nginx is not installed";
        }
    }

    // Puts a file on the server and returns its URL.
    std::string serve(const std::string& name, const std::string& contents) {
        // The name goes into the path and the URL as it is, so a name with reserved characters
        // needs an escaped URL built by the test itself.
        write_file(nginx->docroot() + "/" + name, contents);
        return nginx->url("/" + name);
    }

    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args); }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    // Null when nginx could not be started. The tests use it unchecked, because a skip in SetUp()
    // keeps their bodies from running.
    std::unique_ptr<NginxPeer> nginx;
    TempFolder folder;
};

TEST_F(HttpTransferTest, three_downloads_in_one_run_leave_the_list_and_are_logged) {
    const std::string a = random_bytes(10000, 1), b = random_bytes(1, 2), c = random_bytes(300000, 3);
    // The serve() calls run while the argument is being built, so all three files exist before the
    // program starts.
    const ProgramRun run = quorbel("add " + serve("a.bin", a) + " add " + serve("b.txt", b) + " add " +
                                   serve("c.zip", c) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("a.bin"), a);
    EXPECT_EQ(local("b.txt"), b);
    EXPECT_EQ(local("c.zip"), c);
    EXPECT_EQ(local("urlr.txt"), "");
    const std::string log = local("logr.txt");
    // The leading spaces and the closing CRLF pin the whole URL, so a longer or cut address would
    // not match.
    EXPECT_NE(log.find("    " + nginx->url("/a.bin") + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    " + nginx->url("/c.zip") + "\r\n"), std::string::npos) << log;
    EXPECT_NE(run.output.find("Done"), std::string::npos) << run.output;
}

TEST_F(HttpTransferTest, a_half_file_is_resumed_with_range_and_a_complete_one_is_skipped) {
    const std::string whole = random_bytes(200000, 4);
    // The first 70000 of 200000 bytes are the real ones, so the file only compares equal if the
    // rest is joined on at exactly that offset.
    write_file(folder.path("half.bin"), whole.substr(0, 70000));
    write_file(folder.path("done.bin"), whole);
    const ProgramRun run =
        quorbel("add " + serve("half.bin", whole) + " add " + serve("done.bin", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("half.bin"), whole);
    EXPECT_EQ(local("done.bin"), whole);
    EXPECT_NE(run.output.find("File Exists"), std::string::npos) << run.output;
    const std::string access = read_file(nginx->folder() + "/.run/nginx-access.log");
    // Equal contents would also result from a full second download. Status 206, Partial Content,
    // shows that nginx sent only a range.
    EXPECT_NE(access.find("\"GET /half.bin HTTP/1.0\" 206"), std::string::npos) << access;
    EXPECT_EQ(local("urlr.txt"), "");
}

TEST_F(HttpTransferTest, overwrite_downloads_the_whole_file_again) {
    const std::string whole = random_bytes(50000, 5);
    write_file(folder.path("p.ini"), "[Quorbel]\nResumeOption=1\n");
    // The old file is longer than the served one: without truncation, 40000 of its 90000 bytes
    // would remain after the new 50000.
    write_file(folder.path("file.bin"), std::string(90000, 'x'));
    const ProgramRun run = quorbel("add " + serve("file.bin", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("file.bin"), whole);
}

TEST_F(HttpTransferTest, credentials_in_the_url_pass_basic_auth) {
    const std::string secret = random_bytes(3000, 6);
    write_file(nginx->privateDir() + "/secret.bin", secret);
    const std::string url = nginx->url("/private/secret.bin");
    const std::string withLogin = url.substr(0, 7) + "qtest:qtest-pw@" + url.substr(7);
    const ProgramRun run = quorbel("add " + withLogin + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("secret.bin"), secret);
    EXPECT_EQ(local("logr.txt").find("qtest-pw"), std::string::npos) << "the log masks the password";
}

TEST_F(HttpTransferTest, a_redirect_replaces_the_entry_and_fetches_the_other_file) {
    const std::string hello = read_file(nginx->docroot() + "/hello.txt");
    // With an empty hello.txt, a download that wrote nothing would pass the comparison below.
    ASSERT_FALSE(hello.empty());
    const ProgramRun run = quorbel("add " + nginx->url("/redirect-relative") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    // The file is saved under the name of the redirect's target, not as redirect-relative.
    EXPECT_EQ(local("hello.txt"), hello);
    EXPECT_NE(local("logr.txt").find(nginx->url("/hello.txt")), std::string::npos);
}

TEST_F(HttpTransferTest, a_missing_file_is_marked_no_such_file_and_stays) {
    const ProgramRun run = quorbel("add " + nginx->url("/gone") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    // The mark, the tab and the URL are matched together, so the mark must belong to this entry.
    EXPECT_NE(local("urlr.txt").find(" No_such_file\t " + nginx->url("/gone") + "\r\n"), std::string::npos)
        << local("urlr.txt");
}

TEST_F(HttpTransferTest, a_cut_body_leaves_lost_connection_with_the_part_received) {
    const std::string whole = random_bytes(100000, 7);
    serve("cut.bin", whole);
    CuttingRelay relay(nginx->port(), 40000);
    ASSERT_NE(relay.port(), 0);
    const ProgramRun run =
        quorbel("add http://127.0.0.1:" + std::to_string(relay.port()) + "/cut.bin receive");
    EXPECT_EQ(run.status, 1) << run.output;
    // The search stops at the bracket because the percentage after it depends on how much arrived.
    EXPECT_NE(local("urlr.txt").find(" Lost_Connection_("), std::string::npos) << local("urlr.txt");
    const std::string part = local("cut.bin");
    // The exact length is left open; what came must be shorter than the whole and a true beginning
    // of it.
    EXPECT_LT(part.size(), whole.size());
    EXPECT_EQ(part, whole.substr(0, part.size()));
    EXPECT_EQ(local("logr.txt"), "") << "a short body is no completed download";
}

TEST_F(HttpTransferTest, a_repeat_pass_resumes_a_cut_download_to_the_whole_file) {
    const std::string whole = random_bytes(100000, 9);
    serve("again.bin", whole);
    CuttingRelay relay(nginx->port(), 40000, 1);
    // CycleDownload=1 makes the run go over the list again, so the cut entry is retried within the
    // same run instead of ending it with status 1.
    write_file(folder.path("p.ini"), "[Quorbel]\nCycleDownload=1\n");
    const ProgramRun run =
        quorbel("add http://127.0.0.1:" + std::to_string(relay.port()) + "/again.bin receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("again.bin"), whole);
    EXPECT_EQ(local("urlr.txt"), "");
    const std::string access = read_file(nginx->folder() + "/.run/nginx-access.log");
    EXPECT_NE(access.find("\"GET /again.bin HTTP/1.0\" 206"), std::string::npos) << access;
}

// Decoded, "%3F" would end the path and "%25" would be a bare '%', which nginx refuses.
TEST_F(HttpTransferTest, escaped_reserved_characters_reach_the_server_as_written) {
    // The names on disk hold the plain characters. The returned URLs are ignored, since a bare '?'
    // in them would start a query.
    serve("what?.bin", "question");
    serve("100%.bin", "percent");
    const ProgramRun run =
        quorbel("add " + nginx->url("/what%3F.bin") + " add " + nginx->url("/100%25.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("what?.bin"), "question");
    EXPECT_EQ(local("100%.bin"), "percent");
}

TEST_F(HttpTransferTest, an_upload_by_put_arrives_whole_and_is_logged_with_the_password_masked) {
    const std::string contents = random_bytes(120000, 8);
    write_file(folder.path("report.bin"), contents);
    // The target ends in a slash and names only a directory; the program adds the name of the file
    // it sends.
    const std::string target = nginx->url("/upload/");
    const std::string withLogin = target.substr(0, 7) + "ann:pw@" + target.substr(7);
    ProgramRun run = quorbel("send-to " + withLogin + " report.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(nginx->uploadDir() + "/report.bin"), contents);
    const std::string log = local("logs.txt");
    EXPECT_NE(log.find("ann:**@"), std::string::npos) << log;
    // The colon and the @ keep a chance "pw" elsewhere in the log from matching.
    EXPECT_EQ(log.find(":pw@"), std::string::npos) << log;
    EXPECT_EQ(local("urls.txt"), "");
}

TEST_F(HttpTransferTest, a_repeat_pass_sends_an_upload_again_after_its_answer_was_cut) {
    const std::string contents = random_bytes(60000, 10);
    write_file(folder.path("twice.bin"), contents);
    // Ten bytes end inside the status code: of "HTTP/1.1 201" only "HTTP/1.1 2" gets through, so
    // the program can't know that the upload succeeded.
    CuttingRelay relay(nginx->port(), 10, 1);
    ASSERT_NE(relay.port(), 0);
    write_file(folder.path("p.ini"), "[Quorbel]\nCycleUpload=1\n");
    const ProgramRun run =
        quorbel("send-to http://127.0.0.1:" + std::to_string(relay.port()) + "/upload/ twice.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(nginx->uploadDir() + "/twice.bin"), contents);
    EXPECT_EQ(local("urls.txt"), "");
    const std::string access = read_file(nginx->folder() + "/.run/nginx-access.log");
    size_t puts = 0;
    // Each search starts one character past the last match, so no request is counted twice.
    for (size_t at = access.find("\"PUT /upload/twice.bin"); at != std::string::npos;
         at = access.find("\"PUT /upload/twice.bin", at + 1)) {
        ++puts;
    }
    // nginx logs the first PUT although its answer was lost, and the repeat makes two. A third
    // would mean that an acknowledged upload was sent again.
    EXPECT_EQ(puts, 2u) << access;
    EXPECT_NE(local("logs.txt").find("/upload/twice.bin"), std::string::npos) << local("logs.txt");
}

TEST_F(HttpTransferTest, an_upload_the_server_refuses_is_marked_no_such_file) {
    write_file(folder.path("refused.bin"), "data");
    // The target is the server's root instead of /upload/, and the refusal gets the same mark as a
    // missing download.
    const ProgramRun run = quorbel("send-to " + nginx->url("/") + " refused.bin send");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(local("urls.txt").find(" No_such_file\t "), std::string::npos) << local("urls.txt");
}

}  // namespace
