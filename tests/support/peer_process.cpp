#include "tests/support/peer_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The kernel's ephemeral range starts at 32768 by default; tests stay below it.
constexpr int kFirstPort = 20000;
constexpr int kEndPort = 32768;

// Through syscall(): glibc's <sys/pidfd.h> cannot be included from C++ before 2.37.
int open_pidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int milliseconds_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// Waits until one of the pidfds reports an exit or the time is up.
void wait_on(const std::vector<int>& pidfds, int timeoutMs) {
    std::vector<pollfd> fds;
    for (int fd : pidfds) {
        fds.push_back({fd, POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), timeoutMs);
}

struct ProcessState {
    pid_t pid;
    pid_t parent;
    pid_t group;
    char state;
};

std::optional<ProcessState> read_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    // A process that ends while its file is read fails the read with ESRCH, which the stream throws.
    try {
        stat.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
    // The command name in parentheses may hold anything, so fields count from the last ')'.
    auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat.substr(close + 1));
    ProcessState process{pid, 0, 0, '?'};
    if (!(fields >> process.state >> process.parent >> process.group)) {
        return std::nullopt;
    }
    return process;
}

bool is_dead(char state) {
    return state == 'Z' || state == 'X';
}

std::vector<ProcessState> living_processes() {
    std::vector<ProcessState> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        auto process = read_state(std::stoi(name));
        if (process && !is_dead(process->state)) {
            processes.push_back(*process);
        }
    }
    return processes;
}

std::vector<pid_t> still_alive(const std::vector<pid_t>& pids) {
    std::vector<pid_t> alive;
    std::copy_if(pids.begin(), pids.end(), std::back_inserter(alive), process_alive);
    return alive;
}

bool wait_all_gone(const std::vector<pid_t>& pids, milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
        auto alive = still_alive(pids);
        if (alive.empty()) {
            return true;
        }
        if (milliseconds_left(deadline) == 0) {
            return false;
        }
        std::vector<int> pidfds;
        for (pid_t pid : alive) {
            int fd = open_pidfd(pid);
            if (fd >= 0) {
                pidfds.push_back(fd);
            }
        }
        // One that went between the check and pidfd_open leaves nothing to wait on: check again.
        if (pidfds.size() == alive.size()) {
            wait_on(pidfds, milliseconds_left(deadline));
        }
        for (int fd : pidfds) {
            ::close(fd);
        }
    }
}

void signal_all(const std::vector<pid_t>& pids, int signal) {
    for (pid_t pid : pids) {
        ::kill(pid, signal);
    }
}

std::set<std::string> listening_socket_links(int port) {
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::set<std::string> links;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, address, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> address >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
            inode;
        if (address == local && state == "0A") {
            links.insert("socket:[" + inode + "]");
        }
    }
    return links;
}

// Only a socket of the server itself counts: another program may hold the port, and then the server
// exits on its bind error.
bool listens_on(pid_t pid, int port) {
    auto links = listening_socket_links(port);
    if (links.empty()) {
        return false;
    }
    // Stepped by hand: the reading of a process's fd folder fails (ENOENT) once it has ended, and
    // a range-for would throw that out of the loop.
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code linkError;
        if (links.count(std::filesystem::read_symlink(entry->path(), linkError).string())) {
            return true;
        }
    }
    return false;
}

// Between fork and exec only async-signal-safe calls: the test process may run threads.
[[noreturn]] void exec_child(pid_t parent, char* const argv[], int input, int output) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(126);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    // Closed by the exec itself, so that the parent, waiting for that, never sees the child holding
    // the test's own sockets.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(argv[0], argv);
    ::_exit(127);
}

}  // namespace

bool loopback_port_free(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

std::vector<int> free_loopback_ports(int count) {
    std::mt19937 random(std::random_device{}());
    const int blocks = (kEndPort - kFirstPort) / count;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = kFirstPort + static_cast<int>(random() % blocks) * count;
        std::vector<int> ports;
        while (static_cast<int>(ports.size()) < count &&
               loopback_port_free(first + static_cast<int>(ports.size()))) {
            ports.push_back(first + static_cast<int>(ports.size()));
        }
        if (static_cast<int>(ports.size()) == count) {
            return ports;
        }
    }
    return {};
}

bool process_alive(pid_t pid) {
    auto process = read_state(pid);
    return process && !is_dead(process->state);
}

std::unique_ptr<PeerProcess> PeerProcess::spawn(const std::vector<std::string>& argv,
                                                const std::string& outputPath) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int execed[2] = {-1, -1};
    const pid_t parent = ::getpid();
    const bool ready = input >= 0 && output >= 0 && ::pipe2(execed, O_CLOEXEC) == 0;
    pid_t pid = ready ? ::fork() : -1;
    if (pid == 0) {
        exec_child(parent, args.data(), input, output);
    }
    ::close(input);
    ::close(output);
    ::close(execed[1]);
    if (pid < 0) {
        ::close(execed[0]);
        return nullptr;
    }
    // End of file once the child has run exec (or died).
    char byte;
    while (::read(execed[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(execed[0]);
    // Also here, so that the group exists before anyone signals it.
    ::setpgid(pid, pid);
    return std::unique_ptr<PeerProcess>(new PeerProcess(pid, open_pidfd(pid)));
}

PeerProcess::~PeerProcess() {
    stop();
    ::close(pidfd_);
}

bool PeerProcess::reap(int options) {
    if (reaped_) {
        return true;
    }
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid_, &status, options)) < 0 && errno == EINTR) {
    }
    if (done != pid_) {
        return false;
    }
    reaped_ = true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool PeerProcess::waitExit(milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!reap(WNOHANG)) {
        if (milliseconds_left(deadline) == 0) {
            return false;
        }
        wait_on({pidfd_}, milliseconds_left(deadline));
    }
    return true;
}

PeerProcess::Start PeerProcess::waitListening(int port, milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
        if (reap(WNOHANG)) {
            return Start::exited;
        }
        if (listens_on(pid_, port)) {
            return Start::listening;
        }
        if (milliseconds_left(deadline) == 0) {
            return Start::timedOut;
        }
        // Nothing tells when a socket starts to listen; an exit wakes this at once.
        wait_on({pidfd_}, std::min(milliseconds_left(deadline), 5));
    }
}

std::vector<pid_t> PeerProcess::processes() const {
    const auto all = living_processes();
    std::vector<pid_t> found;
    for (const auto& process : all) {
        if (process.group == pid_) {
            found.push_back(process.pid);
        }
    }
    // Children in sessions of their own, and theirs.
    for (std::size_t next = 0; next < found.size(); ++next) {
        for (const auto& process : all) {
            if (process.parent == found[next] &&
                std::find(found.begin(), found.end(), process.pid) == found.end()) {
                found.push_back(process.pid);
            }
        }
    }
    return found;
}

bool PeerProcess::stop() {
    // Taken before anything ends: orphans lose their link to the server.
    const auto all = processes();
    ::kill(-pid_, SIGTERM);
    signal_all(all, SIGTERM);
    if (!waitExit(milliseconds(5000))) {
        ::kill(-pid_, SIGKILL);
        reap(0);
    }
    // Session processes may take a moment to follow their server.
    if (!wait_all_gone(all, milliseconds(2000))) {
        signal_all(all, SIGKILL);
        wait_all_gone(all, milliseconds(1000));
    }
    return still_alive(all).empty();
}
