/*
 * Plays a scripted login dialogue with one client on a background thread. The constructor opens
 * the listener and starts run(), which accepts a connection, works through the steps with
 * wait_for() and send_all(), and may answer an HTTP request at the end. Received bytes collect in
 * received_, which the test thread reads under the same mutex. The destructor hands thread,
 * listener and wake descriptors over to be stopped.
 */
#include "tests/script/login_proxy.h"

#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Long enough for a script that types a few dozen characters; the test ends long before.
constexpr auto kLifetime = std::chrono::seconds(30);

// Never negative, because poll would take that as waiting without limit; a passed deadline gives 0
// and poll returns at once.
int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// MSG_NOSIGNAL turns a hung-up client into an error return instead of a SIGPIPE that would end the
// test program.
bool send_all(int client, const std::string& bytes) {
    return bytes.empty() ||
           ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

}  // namespace

LoginProxy::LoginProxy(std::vector<LoginStep> dialogue, std::string httpAnswer)
    : dialogue_(std::move(dialogue)), httpAnswer_(std::move(httpAnswer)) {
    if (!open_loopback_listener(1, listener_, wake_, port_)) {
        return;
    }
    // Started last, when the members the thread uses are constructed and the listener is open.
    thread_ = std::thread([this] { run(); });
}

LoginProxy::~LoginProxy() {
    stop_loopback_server(thread_, listener_, wake_);
}

std::string LoginProxy::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// Reads until `text` has arrived after `from`, and moves `from` past it. False when the client
// hangs up, the lifetime ends or the test is over.
bool LoginProxy::wait_for(int client, const std::string& text, size_t& from) {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Looks at what is already there before reading, since one read may bring several
            // answers. An empty text matches at once, and a text split over two reads is found
            // because the search restarts at `from`.
            const size_t at = received_.find(text, from);
            if (at != std::string::npos) {
                from = at + text.size();
                return true;
            }
        }
        // The lock is released by now, so received() is not held up while this thread waits.
        pollfd fds[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, milliseconds_left(deadline_)) <= 0 || fds[1].revents) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<size_t>(got));
    }
}

void LoginProxy::run() {
    deadline_ = std::chrono::steady_clock::now() + kLifetime;
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, milliseconds_left(deadline_)) <= 0 || fds[1].revents) {
        return;
    }
    // Close-on-exec keeps the connection out of programs the test process starts.
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
        return;
    }
    // Carried through all steps, so each one matches only after the last: "f.ex:81\r" moves it
    // from 0 to 8.
    size_t from = 0;
    bool played = true;
    for (const LoginStep& step : dialogue_) {
        if (!wait_for(client, step.expect, from) || !send_all(client, step.answer)) {
            played = false;
            break;
        }
    }
    // The blank line ends the request's header; a body would not be waited for.
    if (played && !httpAnswer_.empty() && wait_for(client, "\r\n\r\n", from)) {
        send_all(client, httpAnswer_);
    }
    ::close(client);
}
