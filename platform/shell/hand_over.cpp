#include "platform/shell/hand_over.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/input_sources.h"
#include "platform/core/user.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window that has claimed the lock but not yet bound its socket is given this long.
constexpr std::chrono::milliseconds CONNECT_BOUND{3000};
constexpr int ANSWER_BOUND_MS = 5000;
constexpr size_t MAX_HAND_OVER = 1 << 20;
constexpr const char* ANSWER = "ok\n";
// Each text ends with a NUL, which no command-line argument can hold: a line feed inside a URL
// reaches the window as part of it, to be refused there as a fresh window refuses it.
constexpr char TEXT_END = '\0';

struct Names {
    std::string lock;
    std::string socket;
};

// Resolves links and relative parts so that different spellings give the same tag; a directory
// that cannot be resolved keeps the spelling it came with.
std::string canonical(const std::string& directory) {
    char resolved[PATH_MAX];
    return realpath(directory.c_str(), resolved) ? std::string(resolved) : directory;
}

// FNV-1a: a short, stable name per directory that fits sun_path whatever the directory's length.
std::string directory_tag(const std::string& directory) {
    uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned because a negative char would be sign-extended and disturb
    // the upper bits of the hash. The multiplication wraps modulo 2^64, as is defined for unsigned
    // types.
    for (unsigned char c : canonical(directory)) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen hexadecimal digits and the NUL.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// In a folder that is not ours alone (XDG_RUNTIME_DIR=/tmp, say) another user could listen in our
// place and get URLs with their passwords.
bool is_private_folder(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool peer_is_this_user(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

bool names_for(const std::string& directory, Names& names) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime || !is_private_folder(runtime)) {
        return false;
    }
    const std::string base = std::string(runtime) + "/quorbel-" + directory_tag(directory);
    names = {base + ".lock", base + ".sock"};
    return names.socket.size() < sizeof(sockaddr_un{}.sun_path);
}

sockaddr_un address_of(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

std::string system_error(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Without SIGPIPE: a peer gone before the answer must not end the window.
bool write_all(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        // send may take only part of the text, so the loop goes on from what is done.
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int connect_within(const std::string& path, std::chrono::milliseconds bound) {
    const sockaddr_un address = address_of(path);
    const auto deadline = Clock::now() + bound;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return -1;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        const int error = errno;
        ::close(fd);
        if ((error != ENOENT && error != ECONNREFUSED) || Clock::now() >= deadline) {
            errno = error;
            return -1;
        }
        ::poll(nullptr, 0, 20);  // the holder is between taking the lock and listening
    }
}

// `fd` is connected to the holder of the channel; it is closed here.
HandOverResult send_texts(int fd, const std::vector<std::string>& texts, std::string& error) {
    if (!peer_is_this_user(fd)) {
        ::close(fd);
        return HandOverResult::UNAVAILABLE;
    }
    std::string message;
    for (const std::string& text : texts) {
        message += text;
        message += TEXT_END;
    }
    std::string answer;
    if (write_all(fd, message) && ::shutdown(fd, SHUT_WR) == 0) {
        pollfd wait{fd, POLLIN, 0};
        char buffer[16];
        ssize_t n = 0;
        while (answer.size() < sizeof buffer && ::poll(&wait, 1, ANSWER_BOUND_MS) > 0 &&
               (n = ::read(fd, buffer, sizeof buffer)) > 0) {
            answer.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (answer != ANSWER) {
        error = "the window running on this program directory did not take the hand-over";
        return HandOverResult::FAILED;
    }
    return HandOverResult::HANDED_OVER;
}

// With no time to wait, a socket that nobody listens on means that no window holds the channel.
HandOverResult connect_and_send(const Names& names, std::chrono::milliseconds bound,
                                const std::vector<std::string>& texts, std::string& error) {
    const int fd = connect_within(names.socket, bound);
    if (fd >= 0) {
        return send_texts(fd, texts, error);
    }
    if (bound == std::chrono::milliseconds::zero()) {
        return HandOverResult::UNAVAILABLE;
    }
    error = system_error("the window running on this program directory does not answer at " + names.socket);
    return HandOverResult::FAILED;
}

// Call only while holding the lock: otherwise the unlink could remove the socket of a running
// window.
int listen_at(const std::string& path) {
    ::unlink(path.c_str());  // left by a window that ended without cleaning up; the lock says it is gone
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = address_of(path);
    // Makes bind create the socket file for this user alone. The mask belongs to the whole
    // process, so it is put back straight after.
    const mode_t mask = ::umask(077);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, 8) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

struct Connection {
    int fd;
    std::string received;
};

// The claimed channel: the listening socket and the connections still sending, waited on in the
// message loop's poll.
class HandOverSource : public InputSource {
  public:
    int lockFd = -1;
    int listenFd = -1;
    std::string socketPath;
    HWND target = nullptr;
    UINT message = 0;
    std::vector<Connection> connections;
    std::vector<std::string> texts;

    void add_poll_fds(std::vector<pollfd>& fds) override {
        // The listening socket goes first and the connections follow in order; handle_poll_fds
        // relies on entry i belonging to connection i - 1.
        fds.push_back({listenFd, POLLIN, 0});
        for (const Connection& connection : connections) {
            fds.push_back({connection.fd, POLLIN, 0});
        }
    }

    void handle_poll_fds(const pollfd* fds, size_t count) override {
        // Walk back so that closing a connection does not shift the ones still to look at.
        for (size_t i = count; i-- > 1;) {
            // Any event counts, not just POLLIN, so that a connection that hung up or failed is
            // also read and closed.
            if (fds[i].revents != 0 && i - 1 < connections.size()) {
                read_connection(i - 1);
            }
        }
        // Accepting comes last because new connections have no entry in this round's fds.
        if (count > 0 && (fds[0].revents & POLLIN)) {
            accept_waiting();
        }
    }

  private:
    void accept_waiting() {
        int fd;
        while ((fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
            if (peer_is_this_user(fd)) {
                connections.push_back({fd, {}});
            } else {
                ::close(fd);
            }
        }
    }

    // Takes what has arrived and returns if more is to come. At the end of file the texts are
    // stored, the sender is answered and the window is told; a message that is too long or a read
    // error closes the connection without an answer, which the sender reports as FAILED.
    void read_connection(size_t index) {
        Connection& connection = connections[index];
        char buffer[4096];
        ssize_t n = 0;
        // Reading stops once the limit is passed, so a connection holds at most 1048576 + 4096
        // bytes.
        while (connection.received.size() <= MAX_HAND_OVER &&
               (n = ::read(connection.fd, buffer, sizeof buffer)) > 0) {
            connection.received.append(buffer, static_cast<size_t>(n));
        }
        const bool tooLong = connection.received.size() > MAX_HAND_OVER;
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && !tooLong) {
            return;
        }
        if (n == 0 && !tooLong) {
            take_texts(connection.received);
            write_all(connection.fd, ANSWER);
            PostMessage(target, message, 0, 0);
        }
        ::close(connection.fd);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void take_texts(const std::string& received) {
        size_t start = 0;
        for (size_t end; (end = received.find(TEXT_END, start)) != std::string::npos; start = end + 1) {
            texts.push_back(received.substr(start, end - start));
        }
    }
};

HandOverSource& channel() {
    static HandOverSource source;
    return source;
}

}  // namespace

HandOverResult ClaimOrHandOver(const std::string& directory, const std::vector<std::string>& texts,
                               std::string& error) {
    Names names;
    if (!names_for(directory, names)) {
        return HandOverResult::UNAVAILABLE;
    }
    // A runtime folder that is not ours to write (one kept across su, say) only costs the hand-over.
    const int lockFd = ::open(names.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        return HandOverResult::UNAVAILABLE;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(lockFd);
        return held ? connect_and_send(names, CONNECT_BOUND, texts, error) : HandOverResult::UNAVAILABLE;
    }
    const int listenFd = listen_at(names.socket);
    if (listenFd < 0) {
        ::close(lockFd);
        return HandOverResult::UNAVAILABLE;
    }
    HandOverSource& source = channel();
    source.lockFd = lockFd;
    source.listenFd = listenFd;
    source.socketPath = names.socket;
    return HandOverResult::CLAIMED;
}

HandOverResult HandOverToRunningWindow(const std::string& directory, const std::vector<std::string>& texts,
                                       std::string& error) {
    Names names;
    if (!names_for(directory, names)) {
        return HandOverResult::UNAVAILABLE;
    }
    return connect_and_send(names, std::chrono::milliseconds::zero(), texts, error);
}

// Does nothing without a claim. Processes that connect between the claim and this call wait in the
// socket's backlog.
void ListenForHandOver(HWND hwnd, UINT message) {
    HandOverSource& source = channel();
    if (source.listenFd < 0) {
        return;
    }
    source.target = hwnd;
    source.message = message;
    register_input_source(&source);
}

std::vector<std::string> TakeHandedOverTexts() {
    return std::exchange(channel().texts, {});
}

// The socket file is removed before the lock is released; the other way round, it could be the
// next holder's socket that goes. The lock file stays, and texts not yet fetched can still be
// taken.
void EndHandOver() {
    HandOverSource& source = channel();
    if (source.listenFd < 0) {
        return;
    }
    unregister_input_source(&source);
    for (const Connection& connection : source.connections) {
        ::close(connection.fd);
    }
    source.connections.clear();
    ::unlink(source.socketPath.c_str());
    ::close(source.listenFd);
    ::close(source.lockFd);  // the next process may claim from here on
    source.listenFd = source.lockFd = -1;
}
