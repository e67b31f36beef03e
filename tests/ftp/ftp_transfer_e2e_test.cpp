// Downloads and uploads over FTP with the real binary against vsftpd and pyftpdlib on loopback, in
// passive and in active mode, checked byte for byte in the files, the queue files, the logs and the
// servers' own protocol logs.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"

namespace {

// Equal, or how they differ: a dump of random bytes tells nothing.
::testing::AssertionResult same_bytes(const std::string& got, const std::string& expected) {
    if (got == expected) {
        return ::testing::AssertionSuccess();
    }
    size_t at = 0;
    // Stops at the end of the shorter string, so when one is the beginning of the other the
    // reported position is the shorter length.
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) {
        ++at;
    }
    return ::testing::AssertionFailure()
           << got.size() << " bytes instead of " << expected.size() << ", the first difference at " << at;
}

struct FtpCase {
    const char* server;  // "vsftpd" or "pyftpdlib"
    int passive;
};

void PrintTo(const FtpCase& c, std::ostream* out) {
    *out << c.server << (c.passive ? " passive" : " active");
}

// Each test gets its own server and its own folder. It puts files under the server's root or into
// the folder, runs the program there, and then reads the results from the folder's files and the
// server's log.
class FtpTransferTest : public ::testing::TestWithParam<FtpCase> {
  protected:
    void SetUp() override {
        if (vsftpd()) {
            peer = VsftpdPeer::start();
        } else {
            peer = PyftpdPeer::start();
        }
        if (!peer) {
            // A skip in SetUp also keeps the test body from running, so the tests can use peer
            // without asking whether it is null.
            GTEST_SKIP() << GetParam().server << " is not installed";
        }
        profile("");
    }

    bool vsftpd() const { return std::string(GetParam().server) == "vsftpd"; }

    // The profile with the case's Passive setting and `more` lines.
    void profile(const std::string& more) {
        // The whole file is written anew, so a test that adds lines still keeps the Passive
        // setting of its case. The added lines fall into the same section and need their own line
        // ends.
        write_file(folder.path("p.ini"),
                   "[Quorbel]\nPassive=" + std::to_string(GetParam().passive) + "\n" + more);
    }

    std::string serve(const std::string& name, const std::string& contents) {
        write_file(peer->root() + "/" + name, contents);
        return peer->url("/" + name);
    }

    // Where each server takes uploads.
    std::string upload_dir() const { return vsftpd() ? peer->incomingDir() : peer->root(); }
    // Ends in a slash because the tests append the file name to it.
    std::string upload_url() const { return peer->url(vsftpd() ? "/incoming/" : "/"); }

    std::string server_log() const {
        return read_file(peer->folder() + "/.run/" + (vsftpd() ? "vsftpd.log" : "pyftpd.log"));
    }

    // Where the server's log shows that the program sent `command` (its start), or npos.
    size_t sent(const std::string& command, size_t from = 0) const {
        // Each server marks a received command in its own way, and the mark keeps other log text
        // from matching. The position returned serves to compare order: with EXPECT_LT a first
        // command that was never sent gives npos, the largest value, and fails.
        const std::string mark = vsftpd() ? "FTP command: Client \"127.0.0.1\", \"" : "<- ";
        return server_log().find(mark + command, from);
    }

    void expect_data_connection_of_the_setting() {
        const bool passive = GetParam().passive;
        // Both commands are checked, so a transfer that began in the set mode and fell back to the
        // other one fails too.
        EXPECT_EQ(sent("PASV") != std::string::npos, passive) << server_log();
        EXPECT_EQ(sent("PORT ") != std::string::npos, !passive) << server_log();
    }

    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args); }
    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    std::unique_ptr<FtpPeer> peer;
    TempFolder folder;
};

TEST_P(FtpTransferTest, downloads_a_binary_file_and_a_text_file_in_ascii_type) {
    const std::string binary = random_bytes(300000, 1);
    const std::string text = "line one\nline two\n";
    const ProgramRun run =
        quorbel("add " + serve("data.bin", binary) + " add " + serve("notes.txt", text) + " receive");
    EXPECT_EQ(run.status, 0) << run.output << server_log();
    EXPECT_TRUE(same_bytes(local("data.bin"), binary));
    // pyftpdlib refuses "TYPE A N" (504) but starts in ASCII type, which sends CR LF line ends;
    // vsftpd sends the stored LF.
    EXPECT_EQ(local("notes.txt"), text);
    EXPECT_EQ(local("urlr.txt"), "");
    const std::string log = local("logr.txt");
    EXPECT_NE(log.find("    " + peer->url("/data.bin") + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    " + peer->url("/notes.txt") + "\r\n"), std::string::npos) << log;
    EXPECT_LT(sent("TYPE I"), sent("RETR data.bin")) << server_log();
    EXPECT_LT(sent("TYPE A N"), sent("RETR notes.txt")) << server_log();
    expect_data_connection_of_the_setting();
}

TEST_P(FtpTransferTest, resumes_half_file_with_rest) {
    const std::string whole = random_bytes(200000, 2);
    // The first 70000 of the 200000 bytes are already there, so the server has to send only the
    // other 130000. A wrong offset or a rewrite from the start of the file would break the
    // comparison of the whole.
    write_file(folder.path("half.bin"), whole.substr(0, 70000));
    const ProgramRun run = quorbel("add " + serve("half.bin", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output << server_log();
    EXPECT_TRUE(same_bytes(local("half.bin"), whole));
    EXPECT_LT(sent("REST 70000"), sent("RETR half.bin")) << server_log();
    EXPECT_EQ(local("urlr.txt"), "");
}

TEST_P(FtpTransferTest, overwrite_sends_no_rest_and_writes_from_the_start) {
    const std::string whole = random_bytes(50000, 3);
    // With this option an existing local file is replaced, not continued.
    profile("ResumeOption=1\n");
    // Longer than the remote file and of other content: if the old file were not cut, 40000 x's
    // would remain after the new 50000 bytes.
    write_file(folder.path("file.bin"), std::string(90000, 'x'));
    const ProgramRun run = quorbel("add " + serve("file.bin", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(same_bytes(local("file.bin"), whole));
    EXPECT_EQ(sent("REST"), std::string::npos) << server_log();
}

TEST_P(FtpTransferTest, a_remote_temp_txt_gets_a_name_of_its_own_beside_the_http_work_file) {
    write_file(folder.path("Temp.txt"), "HTTP/1.1 200 OK\r\n\r\n");
    const std::string whole = "no line ends here, so both types send the same bytes";
    const ProgramRun run = quorbel("add " + serve("Temp.txt", whole) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("Temp~1.txt"), whole);
    EXPECT_EQ(local("Temp.txt"), "HTTP/1.1 200 OK\r\n\r\n");
    EXPECT_EQ(sent("REST"), std::string::npos) << server_log();
}

// Both servers accept REST past the end: pyftpdlib then refuses RETR (554), vsftpd announces the
// smaller whole size, which fails the entry as well.
TEST_P(FtpTransferTest, a_local_file_longer_than_the_remote_one_fails_and_is_kept) {
    const std::string longer = random_bytes(5000, 4);
    // 5000 bytes here against 2000 on the server, so the program asks to go on from a point past
    // the remote end.
    write_file(folder.path("short.bin"), longer);
    const std::string url = serve("short.bin", random_bytes(2000, 5));
    const ProgramRun run = quorbel("add " + url + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    // The failed attempt must neither cut nor extend the user's file.
    EXPECT_TRUE(same_bytes(local("short.bin"), longer));
    // A failed entry stays in the queue with its mark in front of the URL, so a later run can find
    // it again.
    EXPECT_NE(local("urlr.txt").find(" No_such_file\t " + url + "\r\n"), std::string::npos)
        << local("urlr.txt");
    EXPECT_EQ(local("logr.txt"), "");
    EXPECT_LT(sent("REST 5000"), sent("RETR short.bin")) << server_log();
}

TEST_P(FtpTransferTest, a_missing_file_is_marked_no_such_file_and_stays) {
    const std::string url = peer->url("/missing.bin");
    const ProgramRun run = quorbel("add " + url + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(local("urlr.txt").find(" No_such_file\t " + url + "\r\n"), std::string::npos)
        << local("urlr.txt");
    // The search starts at the RETR, because only a TYPE sent after the failure counts. If RETR
    // itself is missing, the start is npos and nothing is found, so the check fails then too.
    EXPECT_NE(sent("TYPE A N", sent("RETR missing.bin")), std::string::npos)
        << "the failure sets the type back\n"
        << server_log();
}

TEST_P(FtpTransferTest, an_upload_by_stor_arrives_whole_and_is_logged) {
    const std::string contents = random_bytes(120000, 6);
    write_file(folder.path("report.bin"), contents);
    // The upload is queued under a folder URL and a local name; the remote name is the two joined,
    // as the log check below expects.
    const ProgramRun run = quorbel("send-to " + upload_url() + " report.bin send");
    EXPECT_EQ(run.status, 0) << run.output << server_log();
    // Read from the server's own directory, so the check does not depend on what the program
    // reports.
    EXPECT_TRUE(same_bytes(read_file(upload_dir() + "/report.bin"), contents));
    EXPECT_NE(local("logs.txt").find(upload_url() + "report.bin\r\n"), std::string::npos)
        << local("logs.txt");
    EXPECT_EQ(local("urls.txt"), "");
    expect_data_connection_of_the_setting();
}

TEST_P(FtpTransferTest, a_local_file_gone_before_the_run_leaves_the_remote_file_alone) {
    write_file(folder.path("gone.bin"), "soon gone");
    // This run only queues the upload, since "send" is absent; the assertion after it makes sure
    // that there is an entry to fail later.
    quorbel("send-to " + upload_url() + " gone.bin");
    ASSERT_NE(local("urls.txt").find(upload_url() + "gone.bin"), std::string::npos) << local("urls.txt");
    std::remove(folder.path("gone.bin").c_str());
    // A remote file of the same name makes an early STOR visible: it would replace "kept" with an
    // empty file.
    write_file(upload_dir() + "/gone.bin", "kept");
    const ProgramRun run = quorbel("send");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(read_file(upload_dir() + "/gone.bin"), "kept");
    // The missing local file has to be noticed before any STOR goes out, as the server may empty
    // the old file on receiving it.
    EXPECT_EQ(sent("STOR"), std::string::npos) << server_log();
    EXPECT_NE(local("urls.txt").find(" No_such_file\t " + upload_url() + "gone.bin\r\n"), std::string::npos)
        << local("urls.txt");
}

TEST_P(FtpTransferTest, a_named_user_logs_in_with_the_password_of_the_url) {
    // The account has to exist on the machine that runs the server, so its absence skips the test
    // instead of failing it.
    if (!peer->hasPeerUser()) {
        GTEST_SKIP() << "no account " << kPeerUser << " on this server";
    }
    const std::string contents = random_bytes(4000, 7);
    const std::string url = serve("mine.bin", contents);
    const std::string withLogin = url.substr(0, 6) + kPeerUser + ":" + kPeerPassword + "@" + url.substr(6);
    const ProgramRun run = quorbel("add " + withLogin + " receive");
    EXPECT_EQ(run.status, 0) << run.output << server_log();
    EXPECT_TRUE(same_bytes(local("mine.bin"), contents));
    EXPECT_NE(sent("USER qtest"), std::string::npos) << server_log();
    // The URL in the queue carried the password, but the log of finished downloads must not.
    EXPECT_EQ(local("logr.txt").find(kPeerPassword), std::string::npos) << "the log masks the password";
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpTransferTest,
                         ::testing::Values(FtpCase{"vsftpd", 1}, FtpCase{"vsftpd", 0},
                                           FtpCase{"pyftpdlib", 1}, FtpCase{"pyftpdlib", 0}),
                         [](const auto& info) {
                             // Gives names such as vsftpd_passive, unique for the four cases and
                             // free of characters that a test name can't hold.
                             return std::string(info.param.server) +
                                    (info.param.passive ? "_passive" : "_active");
                         });

TEST(FtpLoginE2eTest, a_wrong_password_leaves_the_entry_connect_failed) {
    auto peer = PyftpdPeer::start();
    if (!peer) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempFolder folder;
    const std::string url = peer->url("/hello.txt");
    // The account name is the usual one and just the password differs, so the failure comes from
    // the login and not from the file.
    const std::string withLogin = url.substr(0, 6) + kPeerUser + ":wrong@" + url.substr(6);
    const ProgramRun run = run_quorbel_in(folder, "add " + withLogin + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    // A refused login is marked differently from a missing file, which gets No_such_file.
    EXPECT_NE(read_file(folder.path("urlr.txt")).find(" Connect_Failed\t"), std::string::npos)
        << read_file(folder.path("urlr.txt"));
    EXPECT_EQ(read_file(folder.path("hello.txt")), "");
}

}  // namespace
