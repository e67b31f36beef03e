// Server processes for the tests: each runs as the leader of its own process group, is waited for
// until it listens, and is stopped together with everything it started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

bool loopback_port_free(int port);

// `count` consecutive 127.0.0.1 ports that nothing is bound to now, below the range the kernel hands
// out to outgoing connections so that no client socket takes one before the server does. Empty when
// none were found.
std::vector<int> free_loopback_ports(int count);

// Zombies count as gone: orphans wait a while to be reaped, and signalling them succeeds all the same.
bool process_alive(pid_t pid);

class PeerProcess {
  public:
    enum class Start { listening, exited, timedOut };

    // Runs argv[0] with stdin from /dev/null and stdout and stderr appended to outputPath; nullptr when
    // it could not be forked. The server is killed when the thread that spawned it ends, so that a
    // crashed test takes it along; servers that change user (squid as root) lose that link.
    static std::unique_ptr<PeerProcess> spawn(const std::vector<std::string>& argv,
                                              const std::string& outputPath);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Waits until the process itself listens on 127.0.0.1:port, or exits, or the bound passes.
    Start waitListening(int port, std::chrono::milliseconds bound);
    // After Start::exited: the exit status, or 128 + the signal that ended it.
    int exitStatus() const { return exitStatus_; }
    // The living processes of the server: its process group, and the descendants of those, which
    // some servers (vsftpd) put into sessions of their own.
    std::vector<pid_t> processes() const;

    // SIGTERM to all of them, SIGKILL to what is left after a bound. True when none is alive.
    bool stop();

  private:
    PeerProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    bool reap(int options);
    bool waitExit(std::chrono::milliseconds bound);

    pid_t pid_;
    int pidfd_;
    bool reaped_ = false;
    int exitStatus_ = -1;
};
