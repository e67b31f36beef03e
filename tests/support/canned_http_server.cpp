#include "tests/support/canned_http_server.h"

#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr auto kLifetime = std::chrono::seconds(60);

int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads until the empty line that ends a request's header, or the peer stops sending.
void read_request(int client, std::chrono::steady_clock::time_point deadline) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && milliseconds_left(deadline) > 0) {
        pollfd fd{client, POLLIN, 0};
        if (::poll(&fd, 1, 1000) <= 0) {
            return;
        }
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

CannedHttpServer::CannedHttpServer(std::string answer) : answer_(std::move(answer)) {
    if (!open_loopback_listener(8, listener_, wake_, port_)) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

CannedHttpServer::~CannedHttpServer() {
    stop_loopback_server(thread_, listener_, wake_);
}

void CannedHttpServer::run() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    while (milliseconds_left(deadline) > 0) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, milliseconds_left(deadline)) <= 0 || fds[1].revents ||
            !(fds[0].revents & POLLIN)) {
            return;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ++connections_;
        read_request(client, deadline);
        ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        ::close(client);
    }
}
