#include "tests/support/trickling_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "tests/support/loopback_listener.h"

namespace {

constexpr auto kLifetime = std::chrono::seconds(60);

bool send_bytes(int fd, const char* bytes, size_t count) {
    return ::send(fd, bytes, count, MSG_NOSIGNAL) == static_cast<ssize_t>(count);
}

}  // namespace

TricklingServer::TricklingServer(std::string opening, std::string trickle, int byteMilliseconds,
                                 std::string answered, std::string prompt)
    : opening_(std::move(opening)),
      trickle_(std::move(trickle)),
      byteMilliseconds_(byteMilliseconds),
      answered_(std::move(answered)),
      prompt_(std::move(prompt)) {
    if (!open_loopback_listener(8, listener_, wake_, port_)) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

TricklingServer::~TricklingServer() {
    stop_loopback_server(thread_, listener_, wake_);
}

void TricklingServer::run() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    std::vector<int> clients;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0 || fds[1].revents) {
            break;
        }
        if (!(fds[0].revents & POLLIN)) {
            continue;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        clients.push_back(client);
        if (connections_++ == 0 || answered_.empty()) {
            trickle_to(client);
        } else {
            answer(client);
        }
    }
    for (int client : clients) {
        ::close(client);
    }
}

// Trickles until the client goes, the server stops or the next connection arrives.
void TricklingServer::trickle_to(int client) {
    if (!send_bytes(client, opening_.data(), opening_.size())) {
        return;
    }
    for (size_t i = 0;; ++i) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, byteMilliseconds_) != 0 ||
            (!trickle_.empty() && !send_bytes(client, &trickle_[i % trickle_.size()], 1))) {
            return;
        }
    }
}

void TricklingServer::answer(int client) {
    send_bytes(client, prompt_.data(), prompt_.size());
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd fd{client, POLLIN, 0};
        const ssize_t got = ::poll(&fd, 1, 10000) == 1 ? ::recv(client, buffer, sizeof buffer, 0) : -1;
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    send_bytes(client, answered_.data(), answered_.size());
    ::shutdown(client, SHUT_WR);
}
