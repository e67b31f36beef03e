// sftp:// downloads and uploads of the real binary against OpenSSH's sshd on loopback: host keys as
// known_hosts has them, logins in the agent, key file, password order, and the ends of a download.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/random_bytes.h"
#include "tests/support/ssh_keys.h"
#include "tests/support/sshd_suite.h"
#include "tests/support/temp_folder.h"

namespace {

// Bounds a program run and, separately, each polling loop below, so a test with several of them
// may take longer than this in total.
constexpr int BOUND_SECONDS = 60;

using Clock = std::chrono::steady_clock;

// The error_code overload does not throw. A missing file gives -1, which sets it apart from an
// empty one, so waiting for 0 bytes means waiting for the file to appear.
int64_t size_of(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<int64_t>(size);
}

// True once the file at `path` holds `bytes` or more, false when the bound passed first.
bool wait_for_size(const std::string& path, int64_t bytes) {
    // The deadline is fixed once, on a clock that does not jump with the system time. The size is
    // looked at before the deadline, so a file already large enough returns true without a sleep.
    const auto deadline = Clock::now() + std::chrono::seconds(BOUND_SECONDS);
    while (size_of(path) < bytes) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The processes of a peer, stopped while this lives.
class StoppedPeer {
  public:
    // The process list is read once, before the signal, so the same pids are stopped here and
    // continued by the destructor. SIGSTOP leaves the sockets open: the client sees a silent
    // server, not a closed connection.
    explicit StoppedPeer(const PeerServer& peer) : processes_(peer.processes()) { signal(SIGSTOP); }
    // Continuing the processes here means that a test left early by an assertion does not leave
    // the server frozen for the tests after it.
    ~StoppedPeer() { signal(SIGCONT); }
    StoppedPeer(const StoppedPeer&) = delete;
    StoppedPeer& operator=(const StoppedPeer&) = delete;

  private:
    void signal(int number) const {
        for (pid_t pid : processes_) {
            ::kill(pid, number);
        }
    }
    std::vector<pid_t> processes_;
};
// The tilde test writes its file here and asks for it through "/~/", so this has to be the home
// folder of kPeerUser.
constexpr const char* kPeerHome = "/var/lib/quorbel-qtest";

// Each test gets its own `home`, with the known_hosts and key file the program is to find, and its
// own `folder`, with the profile, the lists and the local files. The server behind `sshd` outlives
// a single test, so files left in its incoming folder stay there; the tests therefore use
// different remote names. A test calls trust_server() before it expects a login to work, unless
// the host key check is its subject.
class SftpTransferTest : public SshdSuite<::testing::Test> {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the tests can use `sshd`
        // without a null check of their own.
        if (sshd == nullptr) {
            GTEST_SKIP() << SSHD_MISSING;
        }
        ::setenv("QUORBEL_SSH_HOME", home.path().c_str(), 1);
        ::unsetenv("SSH_AUTH_SOCK");
        // trust_server() and give_key() write into .ssh and do not create it, so it has to be
        // there first.
        std::filesystem::create_directories(home.path(".ssh"));
        profile("");
    }

    // The environment belongs to the whole test process, so variables left set would point later
    // tests at a folder or an agent socket that is gone.
    void TearDown() override {
        ::unsetenv("QUORBEL_SSH_HOME");
        ::unsetenv("SSH_AUTH_SOCK");
    }

    // Replaces the whole file, so settings do not add up over several calls: profile("") takes
    // back what an earlier call switched on.
    void profile(const std::string& lines) { write_file(folder.path("p.ini"), "[Quorbel]\n" + lines); }
    void trust_server() {
        write_file(known_hosts(), host_name() + " " + public_key(sshd->hostKeyFile() + ".pub") + "\n");
    }
    void give_key(const std::string& keyFile) {
        // The key goes under the name id_ed25519 whatever its source is called. Mode 0600 keeps it
        // readable by its owner alone, as OpenSSH demands of private keys.
        std::filesystem::copy_file(keyFile, home.path(".ssh/id_ed25519"),
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(home.path(".ssh/id_ed25519").c_str(), 0600);
    }

    std::string known_hosts() const { return home.path(".ssh/known_hosts"); }
    std::string host_name() const { return "[127.0.0.1]:" + std::to_string(sshd->port()); }
    // `login` brings its own "@", or is empty for a URL without a user. `path` must start with a
    // slash, as it follows the port directly.
    std::string url(const std::string& login, const std::string& path) const {
        return "sftp://" + login + "127.0.0.1:" + std::to_string(sshd->port()) + path;
    }
    std::string password_login() const { return std::string(kPeerUser) + ":" + kPeerPassword + "@"; }
    std::string user_login() const { return std::string(kPeerUser) + "@"; }

    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args, "", BOUND_SECONDS); }
    // The list of downloads, where the status of an entry can be read even while the program runs.
    // For uploads the tests read urls.txt instead.
    std::string listed() const { return read_file(folder.path("urlr.txt")); }

    TempFolder home;
    TempFolder folder;
};

// What a login has at hand in one case. `password` decides whether the URL carries the password;
// the agent and the key file are set up apart from the URL.
struct LoginCase {
    const char* name;
    bool agent;
    const char* keyFile;  // "plain", "passphrase" or ""
    bool password;
};

TEST_F(SftpTransferTest, each_login_downloads_and_uploads_byte_identical) {
    const LoginCase cases[] = {
        {.name = "agent", .agent = true, .keyFile = "", .password = false},
        {.name = "key file", .agent = false, .keyFile = "plain", .password = false},
        {.name = "passphrase key skipped, then password",
         .agent = false,
         .keyFile = "passphrase",
         .password = true},
        {.name = "password", .agent = false, .keyFile = "", .password = true},
    };
    const std::string hello = read_file(sshd->root() + "/hello.txt");
    // Without this, a hello.txt that read as empty on both sides would count as a correct
    // download.
    ASSERT_FALSE(hello.empty());
    trust_server();
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The key of the case before must go, or the password case could log in with it. Removing
        // a file that is not there is no error.
        std::filesystem::remove(home.path(".ssh/id_ed25519"));
        // Declared in the loop body so that the agent lives until the program run of this case is
        // over; it stays null in the other cases.
        std::unique_ptr<SshAgent> agent;
        if (c.agent) {
            agent = SshAgent::start();
            ASSERT_TRUE(agent && agent->add(sshd->keyFile()));
            ::setenv("SSH_AUTH_SOCK", agent->socketPath().c_str(), 1);
        } else {
            ::unsetenv("SSH_AUTH_SOCK");
        }
        if (std::string(c.keyFile) == "plain") {
            give_key(sshd->keyFile());
        } else if (std::string(c.keyFile) == "passphrase") {
            give_key(sshd->passphraseKeyFile());
        }
        // The password is in the URL just for the cases that mean to use it, so the agent and key
        // file cases cannot succeed by falling back to it.
        const std::string login = c.password ? password_login() : user_login();
        std::filesystem::remove(folder.path("hello.txt"));
        // Gives up-agent.bin, up-plain.bin, up-passphrase.bin and up-pw.bin. With a name of its
        // own, the upload of one case cannot be mistaken for that of another.
        const std::string upName = std::string("up-") +
                                   (c.agent        ? "agent"
                                    : c.keyFile[0] ? c.keyFile
                                                   : "pw") +
                                   ".bin";
        // The seed is the length of the name: 12 for up-agent.bin and up-plain.bin, 17 for
        // up-passphrase.bin, 9 for up-pw.bin.
        const std::string upData = random_bytes(300000, static_cast<unsigned>(upName.size()));
        write_file(folder.path(upName), upData);

        // One run covers both directions: the arguments add and receive the download first, then
        // set the upload target and send.
        const ProgramRun run =
            quorbel("add " + url(login, sshd->root() + "/hello.txt") + " receive send-to " +
                    url(login, sshd->incomingDir() + "/") + " " + upName + " send");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(read_file(folder.path("hello.txt")), hello) << run.output;
        EXPECT_EQ(read_file(sshd->incomingDir() + "/" + upName), upData) << run.output;
        // The password was part of the URLs on the command line, so this checks that the program
        // does not print them as they were given.
        EXPECT_EQ(run.output.find(kPeerPassword), std::string::npos) << run.output;
    }
}

TEST_F(SftpTransferTest, a_download_resumes_from_the_local_size_and_finds_a_whole_file_complete) {
    trust_server();
    const std::string data = random_bytes(3 << 20, 7);
    write_file(sshd->incomingDir() + "/big.bin", data);
    // A local first half that differs from the server's shows that only the rest was fetched.
    const std::string localHalf = random_bytes(data.size() / 2, 8);
    write_file(folder.path("big.bin"), localHalf);
    const std::string big = url(password_login(), sshd->incomingDir() + "/big.bin");
    const ProgramRun run = quorbel("add " + big + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    // Of 3145728 bytes, the first 1572864 must still be the local ones and the rest the server's.
    // A download from the start would give exactly `data` and fail here.
    EXPECT_TRUE(read_file(folder.path("big.bin")) == localHalf + data.substr(localHalf.size())) << run.output;

    // The first run left a file of the full size but of mixed content. With the server's bytes in
    // place, the last check can tell that the second run changed nothing.
    write_file(folder.path("big.bin"), data);
    const ProgramRun again = quorbel("--verbose add " + big + " receive");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("File Exists"), std::string::npos) << again.output;
    EXPECT_TRUE(read_file(folder.path("big.bin")) == data);
}

// The run is the peer user's own, so its login name is the one sshd accepts.
TEST_F(SftpTransferTest, a_url_without_a_user_logs_in_as_the_local_user) {
    const passwd* peer = ::getpwnam(kPeerUser);
    ASSERT_NE(peer, nullptr);
    trust_server();
    give_key(sshd->keyFile());
    // These were created by the user running the tests. The program is about to run as the peer
    // user, who has to read the key of mode 0600 and write into the folder.
    for (const std::string& path : {folder.path(), home.path(), home.path(".ssh"),
                                    home.path(".ssh/id_ed25519"), folder.path("p.ini")}) {
        ASSERT_EQ(::chown(path.c_str(), peer->pw_uid, peer->pw_gid), 0) << path;
    }
    // setpriv starts the program with the uid and gid of the peer user and without supplementary
    // groups, so file access is judged as for that user as well. The empty login leaves the URL
    // without a name.
    const ProgramRun run = run_program_in(
        folder,
        "--headless --profile '" + folder.path("p.ini") + "' add " + url("", sshd->root() + "/hello.txt") +
            " receive",
        "", BOUND_SECONDS,
        std::string("setpriv --reuid=") + kPeerUser + " --regid=" + kPeerUser + " --clear-groups");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("hello.txt")), read_file(sshd->root() + "/hello.txt")) << run.output;
}

TEST_F(SftpTransferTest, a_leading_tilde_names_the_login_home_folder) {
    trust_server();
    const std::string inHome = std::string(kPeerHome) + "/athome.txt";
    write_file(inHome, "in the home folder\n");
    const ProgramRun run = quorbel("add " + url(password_login(), "/~/athome.txt") + " receive");
    // Removed before the checks, as this folder is a fixed place on the machine and does not go
    // away with the fixture's temporary folders.
    std::filesystem::remove(inHome);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_file(folder.path("athome.txt")), "in the home folder\n") << run.output;
}

TEST_F(SftpTransferTest, failures_end_the_entry_with_their_status_and_reason) {
    trust_server();
    const std::string missing = url(password_login(), sshd->root() + "/nothere.bin");
    const ProgramRun run = quorbel("add " + missing + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(": failed: No_such_file (No such file)"), std::string::npos) << run.output;

    // The host key is trusted here, so what fails is the login itself, although the status is
    // Connect_Failed as it is for a refused host key.
    const ProgramRun refused =
        quorbel("add " + url(std::string(kPeerUser) + ":wrong@", sshd->root() + "/hello.txt") + " receive");
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("Connect_Failed (login refused"), std::string::npos) << refused.output;
    EXPECT_NE(listed().find("Connect_Failed"), std::string::npos) << listed();
    // The wrong password is the word "wrong" itself, so no message of the program may contain that
    // word either: "wrong password" would fail this check.
    EXPECT_EQ(refused.output.find("wrong"), std::string::npos) << refused.output;
}

TEST_F(SftpTransferTest, host_keys_are_checked_before_the_login) {
    const std::string hello = url(password_login(), sshd->root() + "/hello.txt");
    const std::string expected = keygen_fingerprint(sshd->hostKeyFile() + ".pub");
    // rfind with position 0 tests for a prefix. An empty fingerprint has to stop the test, because
    // searching the output for an empty string succeeds at once and the checks below would prove
    // nothing.
    ASSERT_EQ(expected.rfind("SHA256:", 0), 0u);

    // Unknown: refused in batch mode, with what the key is.
    ProgramRun run = quorbel("add " + hello + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Connect_Failed (unknown host key ssh-ed25519 " + expected + ")"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path("hello.txt")));
    // A refused key must not be recorded, or the next run would take it as known.
    EXPECT_FALSE(std::filesystem::exists(known_hosts()));

    // Accepted and recorded when the profile says so; the next run knows it.
    profile("AcceptNewHostKeys=1\n");
    // There is no "add" here: the entry of the refused run is still in the list, and this run
    // takes it up again.
    run = quorbel("receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(read_file(known_hosts()).find(host_name() + " " + public_key(sshd->hostKeyFile() + ".pub")),
              std::string::npos)
        << read_file(known_hosts());
    // With the file gone, the next run has to log in and download. The profile is reset as well,
    // so it can succeed only through the key recorded in known_hosts.
    std::filesystem::remove(folder.path("hello.txt"));
    profile("");
    run = quorbel("add " + hello + " receive");
    EXPECT_EQ(run.status, 0) << run.output;

    // Changed: refused even with new keys accepted, both fingerprints named.
    const std::string other = sshd->otherHostKeyFile() + ".pub";
    // The other key stands under the same host name and port, which makes this a changed key and
    // not an unknown host.
    write_file(known_hosts(), host_name() + " " + public_key(other) + "\n");
    std::filesystem::remove(folder.path("hello.txt"));
    profile("AcceptNewHostKeys=1\n");
    run = quorbel("add " + hello + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(keygen_fingerprint(other)), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path("hello.txt")));
    // The whole file is compared: the server's key must neither replace the recorded one nor be
    // added beside it.
    EXPECT_EQ(read_file(known_hosts()), host_name() + " " + public_key(other) + "\n");
}

TEST_F(SftpTransferTest, a_server_killed_mid_transfer_leaves_the_partial_file) {
    trust_server();
    const std::string data = random_bytes(8 << 20, 11);
    write_file(sshd->incomingDir() + "/slow.bin", data);
    // At 512 KiB a second, 8 MiB take about 16 seconds, which leaves about 14 after the first 1
    // MiB in which to stop the server.
    profile("SpeedLimit=512\n");
    std::atomic<bool> killed{false};
    // The program run blocks the test's own thread, so a second one watches the file and stops the
    // server.
    std::thread killer([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(BOUND_SECONDS);
        std::error_code error;
        while (std::chrono::steady_clock::now() < deadline) {
            // On an error file_size returns the largest value of its type, which passes the
            // comparison, so `error` has to be checked too. Until the file exists, the loop simply
            // goes on.
            if (std::filesystem::file_size(folder.path("slow.bin"), error) >= (1u << 20) && !error) {
                killed = sshd->stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const ProgramRun run =
        quorbel("add " + url(password_login(), sshd->incomingDir() + "/slow.bin") + " receive");
    // The thread uses `sshd`, so it must have ended before the server object is deleted.
    killer.join();
    // The server is shared with the tests that follow, so a new one takes its place. This comes
    // before the first ASSERT, which could leave the test with a dead server. release() hands the
    // new object to the raw pointer.
    delete sshd;
    sshd = SshdPeer::start().release();
    ASSERT_TRUE(killed);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(listed().find("Lost_Connection_("), std::string::npos) << listed();
    const std::string kept = read_file(folder.path("slow.bin"));
    EXPECT_GE(kept.size(), 1u << 20);
    EXPECT_LT(kept.size(), data.size());
    EXPECT_TRUE(kept == data.substr(0, kept.size()));
}

// The URL's digest decides as for ftp://: a match is named, a mismatch fails the entry and sets the
// file aside, and a local file of the whole size counts as there only when its digest agrees.
TEST_F(SftpTransferTest, a_download_with_a_digest_is_checked_when_it_has_arrived) {
    trust_server();
    const std::string good = "good bytes";
    const std::string goodSha256 = "d6004ba597d097dfd95ac55076dbf03325b89d41b94fe8366c310a779ae57be5";
    // It has the 64 hex digits of a SHA-256, so the entry is well formed and fails on the
    // comparison after the download.
    const std::string otherSha256 = std::string(64, '0');
    for (const char* name : {"fresh.bin", "bad.bin", "same.bin", "other.bin"}) {
        write_file(sshd->incomingDir() + "/" + name, good);
    }
    write_file(folder.path("same.bin"), good);
    // Both texts are 10 bytes long, so by size alone this file would count as complete.
    write_file(folder.path("other.bin"), "bad bytes!");  // the same length
    const auto entry = [&](const char* name, const std::string& digest) {
        return url(password_login(), sshd->incomingDir() + "/" + name) + "#sha256=" + digest;
    };
    const ProgramRun run =
        quorbel("add " + entry("fresh.bin", goodSha256) + " add " + entry("bad.bin", otherSha256) + " add " +
                entry("same.bin", goodSha256) + " add " + entry("other.bin", goodSha256) + " receive");
    // One failed entry, bad.bin, makes the whole run end with 1, while the other three are still
    // dealt with and reported.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("fresh.bin#sha256=" + goodSha256 + ": received, sha256 verified"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("bad.bin#sha256=" + otherSha256 +
                              ": failed: Checksum_mismatch (Checksum mismatch: sha256 " + goodSha256),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("same.bin#sha256=" + goodSha256 + ": skipped: File Exists"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("other.bin#sha256=" + goodSha256 + ": received, sha256 verified"),
              std::string::npos)
        << run.output;
    EXPECT_NE(listed().find("Checksum_mismatch"), std::string::npos) << listed();
    EXPECT_EQ(read_file(folder.path("fresh.bin")), good);
    EXPECT_FALSE(std::filesystem::exists(folder.path("bad.bin")));
    // The server's bytes arrived intact, but not with the digest the URL names, so they are kept
    // under the added ending .bad and not under the requested name.
    EXPECT_EQ(read_file(folder.path("bad.bin.bad")), good);
    EXPECT_EQ(read_file(folder.path("other.bin")), good);
    // Here it is the old local file that was set aside, before the server's copy took its name.
    EXPECT_EQ(read_file(folder.path("other.bin.bad")), "bad bytes!");
}

// Rates the test measures itself, in bytes against the limit's, never the program's own clock:
// from the file's appearance on the average cannot pass the limit (a slow start is made up for,
// so a stretch alone may), and a stretch in the middle moves at a good part of it.
TEST_F(SftpTransferTest, the_speed_limit_holds_both_directions_near_it) {
    trust_server();
    constexpr int LIMIT_KIB = 512;
    constexpr double LIMIT = LIMIT_KIB * 1024.0;
    // 1280 KiB take 2.5 seconds at the limit, enough for the first 64 KiB and the measured second
    // to end before the transfer does.
    const std::string data = random_bytes(1280 << 10, 21);
    write_file(sshd->incomingDir() + "/limited.bin", data);
    write_file(folder.path("up-limited.bin"), data);
    profile("SpeedLimit=" + std::to_string(LIMIT_KIB) + "\n");
    struct Direction {
        const char* name;
        std::string args;
        // The file whose size shows the progress: the local one for a download, the server's for
        // an upload, which can be read directly as the server runs on this machine.
        std::string growing;
    } const directions[] = {
        {"download", "add " + url(password_login(), sshd->incomingDir() + "/limited.bin") + " receive",
         folder.path("limited.bin")},
        {"upload", "send-to " + url(password_login(), sshd->incomingDir() + "/") + " up-limited.bin send",
         sshd->incomingDir() + "/up-limited.bin"},
    };
    const auto since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.name);
        // Runs beside the test so that the file can be measured while it grows. Should an ASSERT
        // leave the loop, the destructor of the future still waits for the program to end.
        auto run = std::async(std::launch::async, [&] { return quorbel(d.args); });
        ASSERT_TRUE(wait_for_size(d.growing, 0));
        const auto appeared = Clock::now();
        // Waiting for the first 64 KiB keeps the start of the transfer out of the stretch that is
        // measured against the lower bound.
        ASSERT_TRUE(wait_for_size(d.growing, 64 << 10));
        const auto from = Clock::now();
        const int64_t fromBytes = size_of(d.growing);
        while (Clock::now() - from < std::chrono::seconds(1)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The size is read before the clock, so the times below cover at least the time in which
        // these bytes arrived.
        const int64_t bytes = size_of(d.growing);
        const double stretch = since(from);
        // With 1.2 seconds since the file appeared, the upper bound is 524288 * 1.2 * 1.2 +
        // 131072, about 886000 bytes.
        const double whole = since(appeared);
        // Blocks are a quarter second of the limit; one may land just as the test looks.
        EXPECT_LE(bytes, LIMIT * whole * 1.2 + LIMIT / 4) << bytes << " bytes in " << whole << " s";
        // For a stretch of 1.0 second at least 157287 bytes must have moved, 0.3 of the limit; the
        // wide margin allows for a busy machine.
        EXPECT_GE(bytes - fromBytes, LIMIT * stretch * 0.3)
            << bytes - fromBytes << " bytes in " << stretch << " s";
        const ProgramRun done = run.get();
        EXPECT_EQ(done.status, 0) << done.output;
        EXPECT_TRUE(read_file(d.growing) == data);
    }
}

// A server that stops answering mid-file ends the entry as a stall, the partial file kept; the
// repeat pass takes the entry again and finishes it from where it stopped.
TEST_F(SftpTransferTest, a_stalled_download_fails_and_the_repeat_pass_finishes_it) {
    trust_server();
    const std::string data = random_bytes(4 << 20, 23);
    write_file(sshd->incomingDir() + "/stalls.bin", data);
    // At 1024 KiB a second the 4 MiB take about four seconds, so the server is stopped with about
    // three still to go. CycleDownload brings the repeat pass within the same run.
    profile("SpeedLimit=1024\nStallTimeout=1\nCycleDownload=1\n");
    std::unique_ptr<StoppedPeer> stopped;
    auto run = std::async(std::launch::async, [&] {
        return quorbel("add " + url(password_login(), sshd->incomingDir() + "/stalls.bin") + " receive");
    });
    ASSERT_TRUE(wait_for_size(folder.path("stalls.bin"), 1 << 20));
    // Held by pointer so that reset() can wake the server in the middle of the test.
    stopped = std::make_unique<StoppedPeer>(*sshd);
    // The first pass has given up once the list says so; the second needs the server back.
    const auto deadline = Clock::now() + std::chrono::seconds(BOUND_SECONDS);
    while (listed().find("Lost_Connection_(") == std::string::npos && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Read while the server is still stopped, so the repeat pass cannot have added to the file. It
    // must come before the reset.
    const std::string partial = read_file(folder.path("stalls.bin"));
    stopped.reset();
    const ProgramRun done = run.get();
    EXPECT_EQ(done.status, 0) << done.output;
    // How far the download got varies from run to run, so the percentage is matched just by its
    // leading 0 and, in the next check, by what follows it.
    EXPECT_NE(done.output.find("stalls.bin: failed: Lost_Connection_(0"), std::string::npos) << done.output;
    EXPECT_NE(done.output.find("%) (Timed out)"), std::string::npos) << done.output;
    EXPECT_NE(done.output.find("stalls.bin: received"), std::string::npos) << done.output;
    EXPECT_GE(partial.size(), 1u << 20);
    EXPECT_LT(partial.size(), data.size());
    EXPECT_TRUE(partial == data.substr(0, partial.size()));
    EXPECT_TRUE(read_file(folder.path("stalls.bin")) == data);
}

// An upload cut off mid-file goes on from the server's size in the repeat pass: the server's file
// never shrinks back, and it ends as the local file.
TEST_F(SftpTransferTest, a_cut_off_upload_resumes_from_the_server_size) {
    trust_server();
    const std::string data = random_bytes(4 << 20, 29);
    write_file(folder.path("cut.bin"), data);
    const std::string remote = sshd->incomingDir() + "/cut.bin";
    profile("SpeedLimit=1024\nStallTimeout=1\nCycleUpload=1\n");
    auto run = std::async(std::launch::async, [&] {
        return quorbel("send-to " + url(password_login(), sshd->incomingDir() + "/") + " cut.bin send");
    });
    ASSERT_TRUE(wait_for_size(remote, 1 << 20));
    auto stopped = std::make_unique<StoppedPeer>(*sshd);
    const auto deadline = Clock::now() + std::chrono::seconds(BOUND_SECONDS);
    // If the status never appears, the loop ends at the deadline and the checks on the program's
    // output report it.
    while (read_file(folder.path("urls.txt")).find("Lost_Connection_(") == std::string::npos &&
           Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Taken while the server is stopped, so this is the size from which the repeat pass has to go
    // on.
    const int64_t cutAt = size_of(remote);
    stopped.reset();
    int64_t smallest = cutAt;
    // Looks at the size every 2 milliseconds until the program ends. An upload started over would
    // cut the file below cutAt, and a removed file would count as -1, so both lower `smallest`.
    while (run.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        smallest = std::min(smallest, size_of(remote));
    }
    const ProgramRun done = run.get();
    EXPECT_EQ(done.status, 0) << done.output;
    EXPECT_NE(done.output.find("cut.bin: failed: Lost_Connection_(0"), std::string::npos) << done.output;
    EXPECT_NE(done.output.find("cut.bin: sent"), std::string::npos) << done.output;
    EXPECT_GE(cutAt, 1 << 20);
    EXPECT_EQ(smallest, cutAt);
    EXPECT_TRUE(read_file(remote) == data);
}

// A new entry replaces what the server holds under its name, even a start of the local file.
TEST_F(SftpTransferTest, an_upload_not_cut_off_before_replaces_the_server_file) {
    trust_server();
    const std::string data = random_bytes(300000, 31);
    write_file(folder.path("whole.bin"), data);
    write_file(folder.path("longer.bin"), data);
    // Appending to this file would keep its 100000 x's at the front. The other one is 24 bytes
    // longer than the local file, so writing over it without cutting it would leave that tail.
    write_file(sshd->incomingDir() + "/whole.bin", std::string(100000, 'x'));
    write_file(sshd->incomingDir() + "/longer.bin", data + "more than the local file");
    const passwd* peer = ::getpwnam(kPeerUser);
    ASSERT_NE(peer, nullptr);
    // The test created these files under its own user, and the server writes as the peer user, who
    // must be allowed to replace them.
    for (const char* name : {"/whole.bin", "/longer.bin"}) {
        ASSERT_EQ(::chown((sshd->incomingDir() + name).c_str(), peer->pw_uid, peer->pw_gid), 0);
    }
    const ProgramRun run =
        quorbel("send-to " + url(password_login(), sshd->incomingDir() + "/") + " whole.bin longer.bin send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(read_file(sshd->incomingDir() + "/whole.bin") == data);
    EXPECT_TRUE(read_file(sshd->incomingDir() + "/longer.bin") == data);
}

// A tmpfs of 1 MiB, owned by the peer user, at `path`; unmounted and removed with this.
class TinyDisk {
  public:
    explicit TinyDisk(const std::string& path, uid_t owner) : path_(path) {
        std::filesystem::create_directories(path);
        // The uid option makes the peer user the owner of the new file system's top folder, so
        // that the server can create files in it after the login.
        const std::string options = "size=1m,uid=" + std::to_string(owner);
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TinyDisk() {
        // A mount point cannot be removed, so the unmount comes first. MNT_DETACH lets it succeed
        // even while a server process has a file open there. If the mount failed, just the plain
        // folder is removed.
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        std::filesystem::remove(path_);
    }
    // A copy would unmount and remove the same path a second time.
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::string path_;
    bool mounted_ = false;
};

TEST_F(SftpTransferTest, an_upload_to_a_full_disk_fails_with_the_server_status) {
    const passwd* peer = ::getpwnam(kPeerUser);
    ASSERT_NE(peer, nullptr);
    const TinyDisk disk(sshd->incomingDir() + "/tiny", peer->pw_uid);
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    }
    trust_server();
    // 3 MiB cannot fit on the 1 MiB disk, so a write has to fail after the upload has begun.
    write_file(folder.path("big.bin"), random_bytes(3 << 20, 43));
    const ProgramRun run =
        quorbel("send-to " + url(password_login(), sshd->incomingDir() + "/tiny/") + " big.bin send");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("big.bin: failed: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(the server refused the write: Failure)"), std::string::npos) << run.output;
    // The failed entry must not stand in the upload list as Awaiting_command.
    EXPECT_EQ(read_file(folder.path("urls.txt")).find("Awaiting_command"), std::string::npos)
        << read_file(folder.path("urls.txt"));
    EXPECT_EQ(read_file(folder.path("big.bin")).size(), 3u << 20) << "the local file stays";
}

}  // namespace
