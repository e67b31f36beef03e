/*
 * Starts real server programs for the tests and hands each back as an object that owns its process
 * and temporary folder. The static start() of each server class picks the port count, the log
 * names and the extra script arguments, and launch() does the rest: it chooses ports, runs the
 * peer script through PeerProcess, waits for the first port and retries when another process took
 * it. What launch() returns is moved into the peer, so a peer object exists only once its server
 * listens. SshAgent takes a path of its own, as it waits for a socket file instead of a port.
 */
#include "tests/support/peer_servers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr int kAttempts = 3;
// Applies to each attempt, but a timeout ends the attempts, so the full wait happens at most once
// per launch.
constexpr std::chrono::milliseconds kStartBound(10000);
// What the peer scripts exit with when their server program is missing.
constexpr int kNotInstalled = 77;
constexpr int kPassivePorts = 20;

// The server's port comes first, then the passive ones: with 20 passive ports, index 0 is the
// server's and 1 to 20 are the range. An empty result tells launch() that the attempt cannot go
// on.
std::vector<int> choose_ports(int passivePorts) {
    auto ports = free_loopback_ports(1);
    if (passivePorts > 0) {
        auto passive = free_loopback_ports(passivePorts);
        if (passive.empty()) {
            return {};
        }
        ports.insert(ports.end(), passive.begin(), passive.end());
    }
    return ports;
}

std::vector<std::string> peer_command(const std::string& name, const std::string& folder,
                                      const std::vector<int>& ports, const std::vector<std::string>& extra) {
    std::vector<std::string> argv{"/bin/sh",
                                  std::string(QUORBEL_SOURCE_DIR) + "/tests/peers/" + name + "-peer", folder,
                                  std::to_string(ports.front())};
    // The script gets only the two ends of the range, ports[1] and ports.back(). Without further
    // ports these two arguments are left out altogether, so `extra` then follows the server's port
    // directly.
    if (ports.size() > 1) {
        argv.push_back(std::to_string(ports[1]));
        argv.push_back(std::to_string(ports.back()));
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

// Puts the script's own output first, then the server's logs, each under a heading such as "==
// nginx.out ==". Names are relative to .run, so they may contain a subfolder.
std::string read_logs(const std::string& folder, const std::string& name,
                      const std::vector<std::string>& logs) {
    std::string text;
    std::vector<std::string> files{name + ".out"};
    files.insert(files.end(), logs.begin(), logs.end());
    for (const auto& file : files) {
        text += "== " + file + " ==\n" + read_file(folder + "/.run/" + file);
    }
    return text;
}

std::string describe(const PeerProcess& process, PeerProcess::Start result) {
    if (result == PeerProcess::Start::timedOut) {
        return "not listening after " + std::to_string(kStartBound.count()) + " ms";
    }
    return "exited with " + std::to_string(process.exitStatus());
}

}  // namespace

std::optional<PeerServer::Started> PeerServer::launch(const std::string& name, int passivePorts,
                                                      std::vector<std::string> logs,
                                                      std::vector<std::string> extra) {
    std::string failures;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Each attempt has a folder and ports of its own. `logs` is copied, not moved, because
        // read_logs and later attempts still need it. When an attempt is dropped, members go in
        // reverse order: the process before the folder it writes into.
        Started started{name, std::make_unique<TempFolder>(), nullptr, choose_ports(passivePorts), logs};
        const std::string folder = started.folder->path();
        std::error_code error;
        // The test for an empty folder must come first, or the directory would be created as
        // "/.run" at the root. create_directories is true only when it made something, which holds
        // for a fresh folder; with `error` it reports failure instead of throwing.
        if (folder.empty() || started.ports.empty() ||
            !std::filesystem::create_directories(folder + "/.run", error)) {
            failures += "no temporary folder or no free ports\n";
            continue;
        }
        started.process = PeerProcess::spawn(peer_command(name, folder, started.ports, extra),
                                             folder + "/.run/" + name + ".out");
        if (!started.process) {
            failures += "could not fork\n";
            continue;
        }
        auto result = started.process->waitListening(started.ports.front(), kStartBound);
        if (result == PeerProcess::Start::listening) {
            return started;
        }
        // No failure is recorded here, so the caller can skip the test.
        if (result == PeerProcess::Start::exited && started.process->exitStatus() == kNotInstalled) {
            return std::nullopt;
        }
        // Stopping comes before the port check below, so that a port still in use there is not
        // held by our own server. It matters after an exit too, since processes the script started
        // may outlive it.
        started.process->stop();
        failures += "port " + std::to_string(started.ports.front()) + ": " +
                    describe(*started.process, result) + "\n" + read_logs(folder, name, logs);
        // Only a port taken by someone else is worth another try.
        if (result == PeerProcess::Start::timedOut || loopback_port_free(started.ports.front())) {
            break;
        }
    }
    // ADD_FAILURE does not leave the function, so the empty result still reaches the caller. The
    // text covers every failed attempt, not just the last.
    ADD_FAILURE() << name << " did not start:\n" << failures;
    return std::nullopt;
}

PeerServer::PeerServer(Started started)
    : folder_(std::move(started.folder)),
      process_(std::move(started.process)),
      ports_(std::move(started.ports)),
      logs_(std::move(started.logs)),
      name_(std::move(started.name)) {}

// Turns a line such as "sha256 Fingerprint=AB:0C" into "ab0c". Gives an empty string when the
// command cannot be run or prints no fingerprint.
std::string certificate_fingerprint(const std::string& certificate) {
    const std::string command = "openssl x509 -noout -fingerprint -sha256 -in '" + certificate + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        text += buffer;
    }
    if (pipe) {
        pclose(pipe);
    }
    std::string hex;
    // Starting after '=' keeps hex digits in the label, such as those of "sha256", out of the
    // result. Without '=', npos + 1 wraps to 0 and `i > 0` skips the loop.
    for (size_t i = text.find('=') + 1; i > 0 && i < text.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(text[i]))) {
            hex += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        }
    }
    return hex;
}

std::string PeerServer::log() const {
    return read_logs(folder(), name_, logs_);
}

// `path` follows the port directly, so it has to begin with a slash.
std::string NginxPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

std::unique_ptr<NginxPeer> NginxPeer::start() {
    auto started = launch("nginx", 0, {"nginx-error.log", "nginx-access.log"});
    // The constructor is not public, so std::make_unique could not call it; a member function can.
    return started ? std::unique_ptr<NginxPeer>(new NginxPeer(std::move(*started))) : nullptr;
}

std::string TlsNginxPeer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port()) + path;
}

std::unique_ptr<TlsNginxPeer> TlsNginxPeer::start() {
    // The two extra ports are no passive range here: they become plainPort() and legacyPort(), and
    // the script receives both as the ends of the range.
    auto started = launch("nginx-tls", 2, {"make-tls-certs.out", "nginx-error.log", "nginx-access.log"});
    return started ? std::unique_ptr<TlsNginxPeer>(new TlsNginxPeer(std::move(*started))) : nullptr;
}

std::string PythonTlsPeer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port()) + path;
}

std::unique_ptr<PythonTlsPeer> PythonTlsPeer::start() {
    auto started = launch("python-tls", 0, {"make-tls-certs.out", "python-tls.log"});
    return started ? std::unique_ptr<PythonTlsPeer>(new PythonTlsPeer(std::move(*started))) : nullptr;
}

std::string FtpPeer::url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port()) + path;
}

// Without TLS the script gets no extra arguments and `certificate` is ignored; otherwise it gets
// the mode, then the certificate name.
std::unique_ptr<VsftpdPeer> VsftpdPeer::start(PeerTls tls, const std::string& certificate) {
    std::vector<std::string> extra;
    if (tls != PeerTls::none) {
        extra = {tls == PeerTls::explicitTls ? "explicit" : "implicit", certificate};
    }
    auto started = launch("vsftpd", kPassivePorts, {"vsftpd.log"}, extra);
    return started ? std::unique_ptr<VsftpdPeer>(new VsftpdPeer(std::move(*started))) : nullptr;
}

// Goes by the effective user of the test process and does not look the account up.
bool VsftpdPeer::hasPeerUser() const {
    return ::geteuid() == 0;
}

std::unique_ptr<PyftpdPeer> PyftpdPeer::start(PeerTls tls, const std::string& fault) {
    std::vector<std::string> extra;
    if (tls != PeerTls::none) {
        // A fault takes the place of "explicit" as the mode argument. It has no effect when `tls`
        // is none.
        extra = {fault.empty() ? "explicit" : fault};
    }
    auto started = launch("pyftpd", kPassivePorts, {"pyftpd.log"}, extra);
    return started ? std::unique_ptr<PyftpdPeer>(new PyftpdPeer(std::move(*started))) : nullptr;
}

std::unique_ptr<ReuseFtpsPeer> ReuseFtpsPeer::start(bool reusePossible) {
    // With no passive ports, the mode is the script's third argument, right after folder and port.
    auto started = launch("reuse-ftps", 0, {"make-tls-certs.out", "reuse-ftps.log"},
                          {reusePossible ? "possible" : "impossible"});
    return started ? std::unique_ptr<ReuseFtpsPeer>(new ReuseFtpsPeer(std::move(*started))) : nullptr;
}

std::unique_ptr<ProftpdPeer> ProftpdPeer::start(PeerTls tls) {
    std::vector<std::string> extra;
    if (tls != PeerTls::none) {
        extra = {tls == PeerTls::explicitTls ? "explicit" : "implicit"};
    }
    auto started = launch("proftpd", kPassivePorts, {"proftpd.log", "proftpd-commands.log"}, extra);
    return started ? std::unique_ptr<ProftpdPeer>(new ProftpdPeer(std::move(*started))) : nullptr;
}

std::unique_ptr<PureFtpdPeer> PureFtpdPeer::start(PeerTls tls) {
    std::vector<std::string> extra;
    if (tls != PeerTls::none) {
        // Any value but none selects this one mode.
        extra = {"explicit"};
    }
    auto started = launch("pure-ftpd", kPassivePorts, {"pure-ftpd-xfer.log"}, extra);
    return started ? std::unique_ptr<PureFtpdPeer>(new PureFtpdPeer(std::move(*started))) : nullptr;
}

std::unique_ptr<SquidPeer> SquidPeer::start() {
    auto started = launch("squid", 0, {"squid/cache.log", "squid/access.log"});
    return started ? std::unique_ptr<SquidPeer>(new SquidPeer(std::move(*started))) : nullptr;
}

std::unique_ptr<SshdPeer> SshdPeer::start() {
    // With no logs listed, log() shows only what the script and server print, from sshd.out.
    auto started = launch("sshd", 0, {});
    return started ? std::unique_ptr<SshdPeer>(new SshdPeer(std::move(*started))) : nullptr;
}

// socket_ must be built from the member folder_, since the parameter is already empty by then.
// That relies on folder_ being declared before socket_.
SshAgent::SshAgent(std::unique_ptr<TempFolder> folder, std::unique_ptr<PeerProcess> process)
    : folder_(std::move(folder)), process_(std::move(process)), socket_(folder_->path("agent.sock")) {}

std::unique_ptr<SshAgent> SshAgent::start() {
    auto folder = std::make_unique<TempFolder>();
    const std::string socket = folder->path("agent.sock");
    // -D keeps the agent in the foreground, so the process spawned here is the agent itself and
    // can be watched and stopped.
    auto process = PeerProcess::spawn({"/usr/bin/ssh-agent", "-D", "-a", socket}, folder->path("agent.out"));
    if (!process) {
        return nullptr;
    }
    // The agent makes its socket before it answers anything; a bounded wait for the file.
    for (int i = 0; i < 500 && !std::filesystem::exists(socket) && !process->processes().empty(); ++i) {
        // 500 rounds of 10 ms make about 5 seconds at most; the loop ends sooner if the agent
        // dies.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop also ends on a timeout or a dead agent, so the socket is checked again. Returning
    // here destroys the process before the folder and, unlike launch(), records no test failure.
    if (!std::filesystem::exists(socket)) {
        return nullptr;
    }
    return std::unique_ptr<SshAgent>(new SshAgent(std::move(folder), std::move(process)));
}

// The variable is set for this one command, leaving the test's own environment alone. Error output
// is dropped, so the result is the only sign that a key was refused.
bool SshAgent::add(const std::string& keyFile) const {
    const std::string command =
        "SSH_AUTH_SOCK='" + socket_ + "' ssh-add -q '" + keyFile + "' </dev/null 2>/dev/null";
    return std::system(command.c_str()) == 0;
}
