#include "tests/support/canned_http_server.h"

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
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

CannedHttpServer::~CannedHttpServer() {
    if (thread_.joinable()) {
        [[maybe_unused]] ssize_t written = ::write(wake_[1], "x", 1);
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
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
