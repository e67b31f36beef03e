// Real servers for the end-to-end tests, started by the test itself (from its own thread): each
// runs in the foreground as a child of the test process, on free 127.0.0.1 ports, with its files
// under a fresh temporary folder that goes away with it (layout in tests/peers/common.sh; configs
// and logs in folder()/.run).
//
// start() gives nullptr when the server program is not installed; the test then skips:
//     auto nginx = NginxPeer::start();
//     if (!nginx) GTEST_SKIP() << "nginx is not installed";
// An installed server that fails to start has already failed the test, with its log, when start()
// gives nullptr.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/peer_process.h"
#include "tests/support/temp_folder.h"

// The login that needs a password on every peer; anonymous (or ftp) takes any password on the FTP
// peers.
inline constexpr const char* kPeerUser = "qtest";
inline constexpr const char* kPeerPassword = "qtest-pw";

class PeerServer {
  public:
    virtual ~PeerServer() = default;
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    int port() const { return ports_.front(); }
    const std::string& folder() const { return folder_->path(); }
    // The server's output and log files, each under its name: for failure messages.
    std::string log() const;
    std::vector<pid_t> processes() const { return process_->processes(); }
    // Stops the server and all it started; true when nothing of it is left. Destruction stops it too.
    bool stop() { return process_->stop(); }

  protected:
    struct Started {
        std::string name;
        std::unique_ptr<TempFolder> folder;
        std::unique_ptr<PeerProcess> process;
        std::vector<int> ports;         // the server's, then the passive range if any
        std::vector<std::string> logs;  // under folder()/.run
    };
    // Runs tests/peers/<name>-peer. Nothing when the server is not installed or did not start; the
    // test has failed in the second case.
    static std::optional<Started> launch(const std::string& name, int passivePorts,
                                         std::vector<std::string> logs, std::vector<std::string> extra = {});
    explicit PeerServer(Started started);

    const std::vector<int>& ports() const { return ports_; }

  private:
    // The folder outlives the process that writes into it.
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<PeerProcess> process_;
    std::vector<int> ports_;
    std::vector<std::string> logs_;
    std::string name_;
};

// nginx: GET and HEAD with Range on docroot(); PUT and DELETE under /upload/; Basic auth kPeerUser
// under /private/ (GET and PUT); /redirect gives 302 to the absolute URL of /hello.txt,
// /redirect-relative 302 with "Location: /hello.txt", /gone 404. hello.txt is seeded in docroot()
// and privateDir(). Files under /named/ come with Content-Disposition filename="plain name.bin",
// under /named-utf8/ with filename="fallback.bin" and filename*=UTF-8''gr%C3%BC%C3%9Fe.bin.
class NginxPeer : public PeerServer {
  public:
    static std::unique_ptr<NginxPeer> start();
    std::string url(const std::string& path) const;
    std::string docroot() const { return folder() + "/http"; }
    std::string uploadDir() const { return docroot() + "/upload"; }
    std::string privateDir() const { return docroot() + "/private"; }

  private:
    using PeerServer::PeerServer;
};

// nginx with TLS on port() (127.0.0.1 and ::1) and plain HTTP on plainPort() (both too), serving
// the docroot as NginxPeer does, on certificates that the peer makes from a CA of its own:
// caFile() is the one to trust. The certificate served goes by the name sent by SNI: good.test,
// localhost or none (a numeric address) get the good one, for those names and 127.0.0.1 and ::1;
// expired.test an expired one; wrong.test one for other.test; self.test a self-signed one.
// legacyPort() speaks TLS 1.1 only. /to-plain and /to-plain-private redirect to the plain server's /hello.txt
// and /private/hello.txt; the plain server's /to-tls redirects to the TLS server's /hello.txt.
class TlsNginxPeer : public PeerServer {
  public:
    static std::unique_ptr<TlsNginxPeer> start();
    int plainPort() const { return ports()[1]; }
    int legacyPort() const { return ports()[2]; }
    std::string url(const std::string& path) const;  // https://127.0.0.1:port()path
    std::string caFile() const { return folder() + "/.run/tls/ca.pem"; }
    std::string docroot() const { return folder() + "/http"; }
    std::string uploadDir() const { return docroot() + "/upload"; }

  private:
    using PeerServer::PeerServer;
};

// Python's ssl server on port() (127.0.0.1), HTTP/1.0 from docroot() on a certificate for 127.0.0.1
// from the CA in caFile(); it closes every connection without close_notify. url("/f") serves f with
// its Content-Length, url("/no-length/f") without one, url("/half/f") with the whole length but
// only half the bytes. folder()/.run/python-tls.log holds the request lines.
class PythonTlsPeer : public PeerServer {
  public:
    static std::unique_ptr<PythonTlsPeer> start();
    std::string url(const std::string& path) const;  // https://127.0.0.1:port()path
    std::string caFile() const { return folder() + "/.run/tls/ca.pem"; }
    std::string docroot() const { return folder() + "/http"; }

  private:
    using PeerServer::PeerServer;
};

// The SHA-256 of a PEM certificate file as the trust file holds it: lower-case hexadecimal.
std::string certificate_fingerprint(const std::string& certificate);

// How an FTP peer speaks TLS: not at all, after AUTH TLS (required, with protected data), or from the
// first byte. Its certificate is make-tls-certs' good one unless a test asks for another.
enum class PeerTls { none, explicitTls, implicitTls };

// FTP peers serve root() with hello.txt seeded; uploads go to incomingDir(). Passive data
// connections use ports passiveFirst() to passiveLast().
class FtpPeer : public PeerServer {
  public:
    std::string url(const std::string& path, const std::string& scheme = "ftp") const;
    std::string caFile() const { return folder() + "/.run/tls/ca.pem"; }
    std::string root() const { return folder() + "/ftp"; }
    std::string incomingDir() const { return root() + "/incoming"; }
    int passiveFirst() const { return ports()[1]; }
    int passiveLast() const { return ports().back(); }
    // Whether kPeerUser can log in, besides anonymous.
    virtual bool hasPeerUser() const = 0;

  protected:
    using PeerServer::PeerServer;
};

// vsftpd: writes only into incomingDir(). kPeerUser is a local account that is created (home
// /var/lib/quorbel-qtest) when the tests run as root and it is missing; without root there is only
// anonymous. folder()/.run/vsftpd.log holds the whole dialogue.
class VsftpdPeer : public FtpPeer {
  public:
    // `certificate` names one of make-tls-certs: "good" or "self-ip".
    static std::unique_ptr<VsftpdPeer> start(PeerTls tls = PeerTls::none,
                                             const std::string& certificate = "good");
    bool hasPeerUser() const override;

  private:
    using FtpPeer::FtpPeer;
};

// pyftpdlib: both users write anywhere under root(); the greeting is a multi-line 220.
class PyftpdPeer : public FtpPeer {
  public:
    // Explicit TLS only: pyftpdlib has no implicit mode. A fault is one of pyftpd-peer's: "unclean"
    // (no SIZE, data connections end without close_notify) or "cut" (that after half a file).
    static std::unique_ptr<PyftpdPeer> start(PeerTls tls = PeerTls::none, const std::string& fault = "");
    bool hasPeerUser() const override { return true; }

  private:
    using FtpPeer::FtpPeer;
};

// A small explicit FTP over TLS server (tests/peers/reuse_ftps_server.py) that, as vsftpd's
// require_ssl_reuse, refuses a data connection that does not resume the control connection's TLS
// session with "522 SSL connection failed: session reuse required". Unless `reusePossible`, its
// data connections know no session of the control connection, as a server whose cache refuses.
// Anonymous downloads from root(), passive only; no passive range (passiveFirst() is not there).
class ReuseFtpsPeer : public FtpPeer {
  public:
    static std::unique_ptr<ReuseFtpsPeer> start(bool reusePossible);
    bool hasPeerUser() const override { return false; }

  private:
    using FtpPeer::FtpPeer;
};

// proftpd, unpacked from its package by tests/peers/unpack-debs: both users write anywhere under
// root(); folder()/.run/proftpd-commands.log holds every command. Needs root.
class ProftpdPeer : public FtpPeer {
  public:
    // With TLS, mod_tls from proftpd-mod-crypto (unpacked too): nullptr without it.
    static std::unique_ptr<ProftpdPeer> start(PeerTls tls = PeerTls::none);
    bool hasPeerUser() const override { return true; }

  private:
    using FtpPeer::FtpPeer;
};

// pure-ftpd, unpacked as proftpd: both users write anywhere under root(), kPeerUser as a virtual
// user of its own. Logs no commands. Needs root, the ftp account and a mount namespace.
class PureFtpdPeer : public FtpPeer {
  public:
    // Explicit TLS only: this pure-ftpd has no implicit mode.
    static std::unique_ptr<PureFtpdPeer> start(PeerTls tls = PeerTls::none);
    bool hasPeerUser() const override { return true; }

  private:
    using FtpPeer::FtpPeer;
};

// squid: an HTTP proxy for http:// and ftp:// URLs that reaches 127.0.0.1 only (403 elsewhere) and
// caches nothing. Stopping it takes about two seconds.
class SquidPeer : public PeerServer {
  public:
    static std::unique_ptr<SquidPeer> start();

  private:
    using PeerServer::PeerServer;
};

// OpenSSH's sshd on port() of 127.0.0.1 and ::1: SFTP only, for kPeerUser alone, by password or by
// keyFile() or passphraseKeyFile() (kPeerKeyPassphrase). Root only: start() gives nullptr otherwise,
// as when sshd is missing. root() holds hello.txt; kPeerUser writes in incomingDir() only. The host
// key is hostKeyFile() (ed25519); otherHostKeyFile() is a second one that the server never shows.
inline constexpr const char* kPeerKeyPassphrase = "qtest-phrase";

class SshdPeer : public PeerServer {
  public:
    static std::unique_ptr<SshdPeer> start();
    std::string root() const { return folder() + "/sftp"; }
    std::string incomingDir() const { return root() + "/incoming"; }
    std::string keyFile() const { return keys() + "/id_ed25519"; }
    std::string passphraseKeyFile() const { return keys() + "/id_ed25519_pass"; }
    std::string hostKeyFile() const { return keys() + "/host_ed25519"; }
    std::string otherHostKeyFile() const { return keys() + "/other_host_ed25519"; }

  private:
    using PeerServer::PeerServer;
    std::string keys() const { return folder() + "/.run/ssh"; }
};

// An ssh-agent of the test's own at socketPath(), holding the keys given to add().
class SshAgent {
  public:
    static std::unique_ptr<SshAgent> start();
    const std::string& socketPath() const { return socket_; }
    bool add(const std::string& keyFile) const;

  private:
    SshAgent(std::unique_ptr<TempFolder> folder, std::unique_ptr<PeerProcess> process);
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<PeerProcess> process_;
    std::string socket_;
};
