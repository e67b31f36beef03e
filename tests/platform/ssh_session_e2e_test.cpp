// SSH sessions and SFTP over the socket layer against OpenSSH's sshd on loopback: every call driven
// by the socket's own notifications, with a bound on each wait.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ssh/ssh.h"
#include "platform/winsock/extensions.h"
#include "platform/winsock/socket_table.h"
#include "tests/platform/winsock_fixture.h"
#include "tests/support/peer_servers.h"
#include "tests/support/random_bytes.h"
#include "tests/support/ssh_keys.h"
#include "tests/support/sshd_suite.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace winsock_testing;

constexpr int kTimedOut = -2;
constexpr const char* kHello = "Hello from the Quorbel test peer.\n";
constexpr const char* kPeerHome = "/var/lib/quorbel-qtest";

// The processes of a peer, stopped while this lives unless resumed for a while.
class StoppedPeer {
  public:
    explicit StoppedPeer(const PeerServer& peer) : processes_(peer.processes()) { signal(SIGSTOP); }
    ~StoppedPeer() { signal(SIGCONT); }
    StoppedPeer(const StoppedPeer&) = delete;
    StoppedPeer& operator=(const StoppedPeer&) = delete;

    void signal(int number) const {
        for (pid_t pid : processes_) {
            ::kill(pid, number);
        }
    }

  private:
    std::vector<pid_t> processes_;
};

class SshSession : public SshdSuite<WinsockTest> {
  protected:
    void SetUp() override {
        if (sshd == nullptr) {
            GTEST_SKIP() << SSHD_MISSING;
        }
        WinsockTest::SetUp();
        ssh_set_test_home(home.path());
        ::unsetenv("SSH_AUTH_SOCK");
    }

    void TearDown() override {
        if (sshd == nullptr) {
            return;
        }
        for (HSSH session : sessions) {
            SSHCloseSession(session);
        }
        ssh_set_test_home("");
        WinsockTest::TearDown();
    }

    // Repeats `call` after each notification until it stops waiting for one.
    int drive(const std::function<int()>& call) {
        for (;;) {
            const size_t seen = notifications().size();
            const int result = call();
            if (result != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK) {
                return result;
            }
            if (!pump_until([&] { return notifications().size() > seen; }, 10000)) {
                return kTimedOut;
            }
        }
    }

    // A session on a connected socket, its handshake done. A small send buffer makes writes wait for
    // FD_WRITE.
    HSSH connect_to(const SshdPeer& peer, const char* address = "127.0.0.1", int sendBuffer = 0) {
        SOCKET s = ws_socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (sendBuffer > 0) {
            EXPECT_EQ(ws_setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer),
                                    sizeof sendBuffer),
                      0);
        }
        EXPECT_EQ(WSAAsyncSelect(s, window, UM_SOCKET, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE), 0);
        NETADDRESS target{};
        EXPECT_EQ(WSATextToAddress(address, &target), 0);
        target.port = ws_htons(static_cast<WORD>(peer.port()));
        EXPECT_EQ(WSAConnectAddresses(s, &target, 1), SOCKET_ERROR);
        EXPECT_TRUE(wait_for(s, FD_CONNECT));
        EXPECT_EQ(error_of(s, FD_CONNECT), 0);
        lastSocket = s;
        HSSH session = SSHOpenSession(s, address, peer.port());
        EXPECT_NE(session, nullptr);
        sessions.push_back(session);
        EXPECT_EQ(drive([&] { return SSHHandshake(session); }), 0) << failure(session);
        return session;
    }

    HSSH logged_in(const SshdPeer& peer, int sendBuffer = 0) {
        HSSH session = connect_to(peer, "127.0.0.1", sendBuffer);
        EXPECT_EQ(drive([&] { return SSHLoginWithPassword(session, kPeerUser, kPeerPassword); }), 0)
            << failure(session);
        return session;
    }

    static std::string failure(HSSH session) {
        char text[512];
        return session != nullptr && SSHGetFailure(session, text, sizeof text) >= 0 ? text : "";
    }

    // The whole file from `offset`, read `chunk` bytes a call.
    std::string read_remote(HSSH session, const std::string& path, int64_t offset, int chunk = 2 << 20) {
        HSFTPFILE file = nullptr;
        EXPECT_EQ(drive([&] { return SFTPOpen(session, path.c_str(), SFTP_READ, offset, &file); }), 0)
            << failure(session);
        std::string content;
        std::vector<char> buffer(static_cast<size_t>(chunk));
        for (int got = 1; file != nullptr && got > 0;) {
            got = drive([&] { return SFTPRead(file, buffer.data(), chunk); });
            EXPECT_GE(got, 0) << failure(session);
            content.append(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
        }
        if (file != nullptr) {
            EXPECT_EQ(drive([&] { return SFTPClose(file); }), 0) << failure(session);
        }
        return content;
    }

    // Writes all of `data`, offering again what the server has not taken.
    int write_remote(HSSH session, const std::string& path, UINT mode, int64_t offset,
                     const std::string& data) {
        HSFTPFILE file = nullptr;
        if (drive([&] { return SFTPOpen(session, path.c_str(), mode, offset, &file); }) != 0) {
            return WSAGetLastError();
        }
        return write_and_close(file, data);
    }

    int write_and_close(HSFTPFILE file, const std::string& data) {
        for (size_t done = 0; done < data.size();) {
            const int taken = drive([&] { return write_from(file, data, done); });
            if (taken < 0) {
                return WSAGetLastError();
            }
            done += static_cast<size_t>(taken);
        }
        return drive([&] { return SFTPClose(file); }) == 0 ? 0 : WSAGetLastError();
    }

    // One call of at most 1 MiB from `done`; a call that waited is made again with the same arguments.
    static int write_from(HSFTPFILE file, const std::string& data, size_t done) {
        return SFTPWrite(file, data.data() + done,
                         static_cast<int>(std::min<size_t>(data.size() - done, 1 << 20)));
    }

    // The socket layer arms FD_WRITE again only when a send would have blocked.
    static bool send_waits(SOCKET s) {
        const SocketRecord* record = socket_for_handle(s);
        return record != nullptr && record->writeEnabled;
    }

    // Offers the start of `data` until one of the session's sends would block. When the write waits
    // for the server instead (for room in the channel's window), the server runs until it answers.
    bool write_until_send_waits(HSFTPFILE file, const std::string& data, const StoppedPeer& peer) {
        for (int round = 0; round < 1000; ++round) {
            const size_t seen = notifications().size();
            if (write_from(file, data, 0) != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK) {
                return false;
            }
            if (send_waits(lastSocket)) {
                return true;
            }
            settle();
            if (notifications().size() == seen) {
                peer.signal(SIGCONT);
                const bool answered = pump_until([&] { return notifications().size() > seen; }, 10000);
                peer.signal(SIGSTOP);
                if (!answered) {
                    return false;
                }
            }
        }
        return false;
    }

    std::string known_hosts() const { return home.path(".ssh/known_hosts"); }

    void write_known_hosts(const std::string& contents) {
        std::filesystem::create_directories(home.path(".ssh"));
        write_file(known_hosts(), contents);
    }

    std::string host_name() const { return "[127.0.0.1]:" + std::to_string(sshd->port()); }

    TempFolder home;
    std::vector<HSSH> sessions;
    SOCKET lastSocket = 0;
};

TEST_F(SshSession, handshake_over_either_family_shows_the_host_key_as_openssh_prints_it) {
    const std::string expected = keygen_fingerprint(sshd->hostKeyFile() + ".pub");
    ASSERT_EQ(expected.rfind("SHA256:", 0), 0u);
    for (const char* address : {"127.0.0.1", "::1"}) {
        HSSH session = connect_to(*sshd, address);
        SSHHOSTKEY key{};
        ASSERT_EQ(SSHGetHostKey(session, &key), 0) << address;
        EXPECT_STREQ(key.type, "ssh-ed25519") << address;
        EXPECT_EQ(key.fingerprint, expected) << address;
    }
}

struct KnownHostsCase {
    const char* name;
    std::function<std::string(const SshdPeer&, const std::string& hostName)> file;
    SSHKNOWN status;
    bool oldIsOther = false;  // changed: the old fingerprint is the second host key's
};

TEST_F(SshSession, known_hosts_tells_known_unknown_and_changed_keys_apart) {
    const auto line = [](const std::string& name, const std::string& keyFile) {
        return name + " " + public_key(keyFile + ".pub") + "\n";
    };
    const std::vector<KnownHostsCase> cases = {
        {.name = "no file", .file = nullptr, .status = SSHKNOWN::unknown},
        {.name = "the key for the host and port",
         .file = [&](const SshdPeer& p, const std::string& n) { return line(n, p.hostKeyFile()); },
         .status = SSHKNOWN::known},
        {.name = "the key among other names, after lines it cannot read",
         .file =
             [&](const SshdPeer& p, const std::string& n) {
                 return "# mine\n@cert-authority *.example ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIA\n"
                        "[x]:1 sk-ssh-ed25519@openssh.com AAAA\n" +
                        line("other.test," + n, p.hostKeyFile());
             },
         .status = SSHKNOWN::known},
        {.name = "the key for port 22 only",
         .file = [&](const SshdPeer& p, const std::string&) { return line("127.0.0.1", p.hostKeyFile()); },
         .status = SSHKNOWN::unknown},
        {.name = "another key of the same type",
         .file = [&](const SshdPeer& p, const std::string& n) { return line(n, p.otherHostKeyFile()); },
         .status = SSHKNOWN::changed,
         .oldIsOther = true},
        {.name = "another key, then the right one",
         .file =
             [&](const SshdPeer& p, const std::string& n) {
                 return line(n, p.otherHostKeyFile()) + line(n, p.hostKeyFile());
             },
         .status = SSHKNOWN::known},
    };
    HSSH session = connect_to(*sshd);
    const std::string other = keygen_fingerprint(sshd->otherHostKeyFile() + ".pub");
    for (const auto& c : cases) {
        std::filesystem::remove_all(home.path(".ssh"));
        if (c.file) {
            write_known_hosts(c.file(*sshd, host_name()));
        }
        SSHKNOWNHOST result{SSHKNOWN::known, "sentinel"};
        ASSERT_EQ(SSHCheckKnownHost(session, &result), 0) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(std::string(result.oldFingerprint), c.oldIsOther ? other : "") << c.name;
    }
}

TEST_F(SshSession, known_hosts_reads_hashed_lines) {
    write_known_hosts(host_name() + " " + public_key(sshd->hostKeyFile() + ".pub") + "\n");
    ASSERT_EQ(std::system(("ssh-keygen -q -H -f '" + known_hosts() + "' >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(read_file(known_hosts()).rfind("|1|", 0), 0u) << read_file(known_hosts());
    HSSH session = connect_to(*sshd);
    SSHKNOWNHOST result{};
    ASSERT_EQ(SSHCheckKnownHost(session, &result), 0);
    EXPECT_EQ(result.status, SSHKNOWN::known);
}

TEST_F(SshSession, adding_a_key_makes_the_file_and_replaces_a_changed_key_keeping_other_lines) {
    HSSH session = connect_to(*sshd);
    ASSERT_EQ(SSHAddKnownHost(session), 0) << failure(session);
    EXPECT_EQ(read_file(known_hosts()), host_name() + " " + public_key(sshd->hostKeyFile() + ".pub") + "\n");
    struct stat folder {};
    ASSERT_EQ(::stat(home.path(".ssh").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    const std::string kept = "# mine\nother.test " + public_key(sshd->otherHostKeyFile() + ".pub") + "\n";
    write_known_hosts(kept + host_name() + " " + public_key(sshd->otherHostKeyFile() + ".pub") + "\n");
    ASSERT_EQ(SSHAddKnownHost(session), 0) << failure(session);
    EXPECT_EQ(read_file(known_hosts()),
              kept + host_name() + " " + public_key(sshd->hostKeyFile() + ".pub") + "\n");
    SSHKNOWNHOST result{};
    ASSERT_EQ(SSHCheckKnownHost(session, &result), 0);
    EXPECT_EQ(result.status, SSHKNOWN::known);
}

struct LoginCase {
    const char* name;
    std::function<int(HSSH, const SshdPeer&)> login;
    int error;  // 0 for a login the server accepts
    const char* failurePart = "";
};

TEST_F(SshSession, each_login_kind_is_accepted_or_refused_with_its_reason) {
    auto agent = SshAgent::start();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->add(sshd->keyFile()));
    auto emptyAgent = SshAgent::start();
    ASSERT_NE(emptyAgent, nullptr);
    const auto withAgent = [](const SshAgent* a) {
        return [a](HSSH s, const SshdPeer&) {
            if (a != nullptr) {
                ::setenv("SSH_AUTH_SOCK", a->socketPath().c_str(), 1);
            }
            return SSHLoginWithAgent(s, kPeerUser);
        };
    };
    const std::vector<LoginCase> cases = {
        {.name = "password",
         .login = [](HSSH s, const SshdPeer&) { return SSHLoginWithPassword(s, kPeerUser, kPeerPassword); },
         .error = 0},
        {.name = "wrong password",
         .login = [](HSSH s, const SshdPeer&) { return SSHLoginWithPassword(s, kPeerUser, "wrong"); },
         .error = WSAESSHLOGIN,
         .failurePart = "it offers: publickey,password"},
        {.name = "key file",
         .login =
             [](HSSH s, const SshdPeer& p) {
                 return SSHLoginWithKeyFile(s, kPeerUser, p.keyFile().c_str(), nullptr);
             },
         .error = 0},
        {.name = "key file with its passphrase",
         .login =
             [](HSSH s, const SshdPeer& p) {
                 return SSHLoginWithKeyFile(s, kPeerUser, p.passphraseKeyFile().c_str(), kPeerKeyPassphrase);
             },
         .error = 0},
        {.name = "key file without its passphrase",
         .login =
             [](HSSH s, const SshdPeer& p) {
                 return SSHLoginWithKeyFile(s, kPeerUser, p.passphraseKeyFile().c_str(), "");
             },
         .error = WSAESSHKEYFILE,
         .failurePart = "passphrase"},
        {.name = "key file the server does not know",
         .login =
             [](HSSH s, const SshdPeer& p) {
                 return SSHLoginWithKeyFile(s, kPeerUser, p.otherHostKeyFile().c_str(), nullptr);
             },
         .error = WSAESSHLOGIN,
         .failurePart = "with that key"},
        {.name = "missing key file",
         .login =
             [](HSSH s, const SshdPeer& p) {
                 return SSHLoginWithKeyFile(s, kPeerUser, (p.folder() + "/none").c_str(), nullptr);
             },
         .error = WSAESSHKEYFILE},
        {.name = "agent", .login = withAgent(agent.get()), .error = 0},
        {.name = "agent without keys",
         .login = withAgent(emptyAgent.get()),
         .error = WSAESSHAGENT,
         .failurePart = "no key"},
        {.name = "no agent",
         .login = withAgent(nullptr),
         .error = WSAESSHAGENT,
         .failurePart = "SSH_AUTH_SOCK"},
        {.name = "another user",
         .login = [](HSSH s, const SshdPeer&) { return SSHLoginWithPassword(s, "root", kPeerPassword); },
         .error = WSAESSHLOGIN},
    };
    for (const auto& c : cases) {
        ::unsetenv("SSH_AUTH_SOCK");
        HSSH session = connect_to(*sshd);
        const int result = drive([&] { return c.login(session, *sshd); });
        if (c.error == 0) {
            EXPECT_EQ(result, 0) << c.name << ": " << failure(session);
            // In for real: the server lets the session use SFTP.
            SFTPATTRIBUTES attributes{};
            EXPECT_EQ(
                drive([&] { return SFTPStat(session, (sshd->root() + "/hello.txt").c_str(), &attributes); }),
                0)
                << c.name << ": " << failure(session);
        } else {
            EXPECT_EQ(result, SOCKET_ERROR) << c.name;
            EXPECT_EQ(WSAGetLastError(), c.error) << c.name << ": " << failure(session);
            EXPECT_NE(failure(session).find(c.failurePart), std::string::npos)
                << c.name << ": " << failure(session);
        }
    }
}

TEST_F(SshSession, reads_a_file_whole_and_from_an_offset_byte_for_byte) {
    const std::string data = random_bytes(5 * 1024 * 1024 + 123, 1);
    const std::string path = sshd->root() + "/data.bin";
    write_file(path, data);
    ::chmod(path.c_str(), 0644);
    HSSH session = logged_in(*sshd);
    EXPECT_TRUE(read_remote(session, path, 0) == data);
    EXPECT_TRUE(read_remote(session, path, 3000001) == data.substr(3000001));
    // Small reads, many of them, leave answers waiting in the session between calls.
    EXPECT_TRUE(read_remote(session, path, 4 * 1024 * 1024, 4096) == data.substr(4 * 1024 * 1024));
    EXPECT_EQ(read_remote(session, path, static_cast<int64_t>(data.size())), "");
}

TEST_F(SshSession, stat_and_real_path_describe_files_folders_and_the_home_folder) {
    HSSH session = logged_in(*sshd);
    SFTPATTRIBUTES attributes{-1, -1, SFTPTYPE::other};
    ASSERT_EQ(drive([&] { return SFTPStat(session, (sshd->root() + "/hello.txt").c_str(), &attributes); }),
              0);
    EXPECT_EQ(attributes.size, static_cast<int64_t>(std::string(kHello).size()));
    EXPECT_EQ(attributes.type, SFTPTYPE::file);
    struct stat local {};
    ASSERT_EQ(::stat((sshd->root() + "/hello.txt").c_str(), &local), 0);
    EXPECT_EQ(attributes.modified, static_cast<int64_t>(local.st_mtime));
    ASSERT_EQ(drive([&] { return SFTPStat(session, sshd->root().c_str(), &attributes); }), 0);
    EXPECT_EQ(attributes.type, SFTPTYPE::folder);
    char path[512] = "sentinel";
    EXPECT_EQ(drive([&] { return SFTPRealPath(session, ".", path, sizeof path); }),
              static_cast<int>(std::string(kPeerHome).size()));
    EXPECT_STREQ(path, kPeerHome);
    char tiny[4];
    EXPECT_EQ(drive([&] { return SFTPRealPath(session, ".", tiny, sizeof tiny); }), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(SshSession, writes_truncate_append_at_an_offset_and_make_folders) {
    HSSH session = logged_in(*sshd, 8192);
    const std::string path = sshd->incomingDir() + "/up.bin";
    const std::string data = random_bytes(3 * 1024 * 1024 + 7, 2);
    write_file(path, std::string(10 * 1024 * 1024, 'x'));
    ::chmod(path.c_str(), 0666);
    ASSERT_EQ(write_remote(session, path, SFTP_WRITE_TRUNCATE, 0, data.substr(0, 1000000)), 0)
        << failure(session);
    EXPECT_TRUE(read_file(path) == data.substr(0, 1000000));
    // sshd would often read as fast as the client writes: stopped, it lets the send buffer fill, so
    // that the write has to wait for FD_WRITE.
    const std::string rest = data.substr(1000000);
    HSFTPFILE file = nullptr;
    ASSERT_EQ(drive([&] { return SFTPOpen(session, path.c_str(), SFTP_WRITE_AT, 1000000, &file); }), 0)
        << failure(session);
    ASSERT_TRUE(pump_until([&] { return !send_waits(lastSocket); }));
    settle();
    const size_t writablesBefore = count(lastSocket, FD_WRITE);
    {
        const StoppedPeer stopped(*sshd);
        ASSERT_TRUE(write_until_send_waits(file, rest, stopped)) << failure(session);
    }
    // Acknowledgements may come first, and would have the write go on without it.
    ASSERT_TRUE(wait_for(lastSocket, FD_WRITE, writablesBefore + 1));
    ASSERT_EQ(write_and_close(file, rest), 0) << failure(session);
    EXPECT_TRUE(read_file(path) == data);

    const std::string folder = sshd->incomingDir() + "/made";
    ASSERT_EQ(drive([&] { return SFTPMakeFolder(session, folder.c_str()); }), 0) << failure(session);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(drive([&] { return SFTPMakeFolder(session, folder.c_str()); }), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAESFTPFAILURE);
}

struct RefusalCase {
    const char* name;
    std::function<int(SshSession&, HSSH, const SshdPeer&)> call;
    int error;
    const char* failure;
};

TEST_F(SshSession, refusals_of_the_server_come_back_with_their_text) {
    const std::vector<RefusalCase> cases = {
        {"read a missing file",
         [](SshSession&, HSSH s, const SshdPeer& p) {
             HSFTPFILE file = nullptr;
             return SFTPOpen(s, (p.root() + "/missing.txt").c_str(), SFTP_READ, 0, &file);
         },
         WSAESFTPNOSUCHFILE, "No such file"},
        {"stat a missing file",
         [](SshSession&, HSSH s, const SshdPeer& p) {
             SFTPATTRIBUTES attributes{};
             return SFTPStat(s, (p.root() + "/missing/x").c_str(), &attributes);
         },
         WSAESFTPNOSUCHFILE, "No such file"},
        {"write where the user may not",
         [](SshSession&, HSSH s, const SshdPeer& p) {
             HSFTPFILE file = nullptr;
             return SFTPOpen(s, (p.root() + "/up.txt").c_str(), SFTP_WRITE_TRUNCATE, 0, &file);
         },
         WSAESFTPPERMISSION, "Permission denied"},
    };
    HSSH session = logged_in(*sshd);
    for (const auto& c : cases) {
        EXPECT_EQ(drive([&] { return c.call(*this, session, *sshd); }), SOCKET_ERROR) << c.name;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.name;
        EXPECT_EQ(failure(session), c.failure) << c.name;
    }
    // The session goes on after a refusal.
    EXPECT_EQ(read_remote(session, sshd->root() + "/hello.txt", 0), kHello);
}

TEST_F(SshSession, a_session_closes_at_once_with_files_still_open) {
    HSSH session = logged_in(*sshd);
    HSFTPFILE reading = nullptr;
    HSFTPFILE writing = nullptr;
    ASSERT_EQ(drive([&] {
                  return SFTPOpen(session, (sshd->root() + "/hello.txt").c_str(), SFTP_READ, 0, &reading);
              }),
              0);
    ASSERT_EQ(drive([&] {
                  return SFTPOpen(session, (sshd->incomingDir() + "/open.txt").c_str(), SFTP_WRITE_TRUNCATE,
                                  0, &writing);
              }),
              0);
    ASSERT_EQ(drive([&] { return SFTPWrite(writing, "abc", 3); }), 3);
    std::erase(sessions, session);
    SSHCloseSession(session);
    // The socket stays the caller's, and the server saw the session end.
    HSSH next = logged_in(*sshd);
    EXPECT_EQ(read_remote(next, sshd->root() + "/hello.txt", 0), kHello);
}

TEST_F(SshSession, a_server_killed_mid_transfer_ends_the_read_with_connection_lost) {
    auto doomed = SshdPeer::start();
    ASSERT_NE(doomed, nullptr);
    const std::string path = doomed->root() + "/big.bin";
    write_file(path, random_bytes(64 * 1024 * 1024, 3));
    ::chmod(path.c_str(), 0644);
    HSSH session = logged_in(*doomed);
    HSFTPFILE file = nullptr;
    ASSERT_EQ(drive([&] { return SFTPOpen(session, path.c_str(), SFTP_READ, 0, &file); }), 0);
    std::vector<char> buffer(1 << 20);
    ASSERT_GT(drive([&] { return SFTPRead(file, buffer.data(), 1 << 20); }), 0);
    ASSERT_TRUE(doomed->stop());
    int got = 1;
    for (int64_t total = 0; got > 0 && total < (64 << 20); total += got) {
        got = drive([&] { return SFTPRead(file, buffer.data(), 1 << 20); });
    }
    EXPECT_EQ(got, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    EXPECT_EQ(failure(session), "Connection lost");
    EXPECT_EQ(drive([&] { return SFTPClose(file); }), SOCKET_ERROR);
}

struct HostileCase {
    const char* name;
    std::string sent;  // by the "server", which then closes
    int error;
};

// Servers that are no SSH servers, or broken ones: the handshake ends with an error, never a hang.
class SshHandshakeFailure : public WinsockTest {};

TEST_F(SshHandshakeFailure, a_server_that_speaks_no_ssh_fails_the_handshake) {
    const std::vector<HostileCase> cases = {
        {"closes at once", "", WSAECONNRESET},
        {"an FTP greeting", "220 Welcome\r\n", WSAECONNRESET},
        {"a banner, then garbage", "SSH-2.0-Broken\r\n" + std::string(64, '\xff'), WSAESSHHANDSHAKE},
        {"a banner, then a packet too short", "SSH-2.0-Broken\r\n" + std::string("\0\0\0\x01\x00", 5),
         WSAESSHHANDSHAKE},
    };
    for (const auto& c : cases) {
        SOCKET client = 0;
        SOCKET server = 0;
        connect_pair(FD_READ | FD_WRITE | FD_CLOSE, &client, &server);
        HSSH session = SSHOpenSession(client, "127.0.0.1", 22);
        ASSERT_NE(session, nullptr);
        if (!c.sent.empty()) {
            ASSERT_EQ(ws_send(server, c.sent.data(), static_cast<int>(c.sent.size()), 0),
                      static_cast<int>(c.sent.size()));
        }
        ASSERT_EQ(closesocket(server), 0);
        int result = 0;
        for (int round = 0; round < 100; ++round) {
            const size_t seen = notifications().size();
            result = SSHHandshake(session);
            if (result != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK) {
                break;
            }
            ASSERT_TRUE(pump_until([&] { return notifications().size() > seen; })) << c.name;
        }
        EXPECT_EQ(result, SOCKET_ERROR) << c.name;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.name;
        char text[256];
        EXPECT_GT(SSHGetFailure(session, text, sizeof text), 0) << c.name;
        SSHCloseSession(session);
        closesocket(client);
    }
}

}  // namespace
