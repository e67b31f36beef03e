/*
 * Accepts connections one at a time on a background thread, reads each request and sends back a
 * prepared answer byte for byte. The constructor opens the listener before it starts the thread,
 * and the destructor wakes that thread through a pipe and joins it before the listener closes.
 * Callers share the request list with the thread under a mutex, and the connection count as an
 * atomic. Unless it is stopped earlier, the thread ends by itself when its lifetime is over.
 */
#include "tests/support/canned_http_server.h"

#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr auto kLifetime = std::chrono::seconds(60);

int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The body length a request announces, 0 when it announces none.
size_t announced_length(std::string header) {
    // Field names are case-insensitive, so the search runs on a lowered copy.
    std::transform(header.begin(), header.end(), header.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The leading line break keeps the name from matching inside a longer one such as
    // x-content-length. The matched text is 17 characters long, hence the offset; strtoul skips
    // the spaces after it and stops at the first non-digit.
    const size_t field = header.find("\r\ncontent-length:");
    return field == std::string::npos ? 0 : std::strtoul(header.c_str() + field + 17, nullptr, 10);
}

// Reads a request's header and the body it announces (as a server that takes a PUT does), or
// until the peer stops sending.
std::string read_request(int client, std::chrono::steady_clock::time_point deadline) {
    std::string request;
    char buffer[4096];
    auto complete = [&] {
        const size_t end = request.find("\r\n\r\n");
        // The blank line takes 4 bytes: a header that ends at offset 60 and announces 5 bytes is
        // complete at 69.
        return end != std::string::npos &&
               request.size() >= end + 4 + announced_length(request.substr(0, end));
    };
    while (!complete() && milliseconds_left(deadline) > 0) {
        pollfd fd{client, POLLIN, 0};
        // A second of silence ends the reading, and what has arrived by then counts as the
        // request.
        if (::poll(&fd, 1, 1000) <= 0) {
            break;
        }
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    return request;
}

}  // namespace

CannedHttpServer::CannedHttpServer(std::string answer, bool holdOpen)
    : CannedHttpServer(std::vector<std::string>{std::move(answer)}, holdOpen) {}

CannedHttpServer::CannedHttpServer(std::vector<std::string> answers, bool holdOpen)
    : answers_(std::move(answers)), holdOpen_(holdOpen) {
    if (!open_loopback_listener(8, listener_, wake_, port_)) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

CannedHttpServer::~CannedHttpServer() {
    stop_loopback_server(thread_, listener_, wake_);
}

std::vector<std::string> CannedHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void CannedHttpServer::run() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    std::vector<int> held;
    while (milliseconds_left(deadline) > 0) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A wake wins over a connection that is waiting at the same moment.
        if (::poll(fds, 2, milliseconds_left(deadline)) <= 0 || fds[1].revents ||
            !(fds[0].revents & POLLIN)) {
            break;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // Counted before the request is read, so connections() can run ahead of requests().
        const size_t index = static_cast<size_t>(connections_++);
        const std::string request = read_request(client, deadline);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        // With two answers, connections 0, 1 and 2 get answers 0, 1 and 1.
        const std::string& answer = answers_[std::min(index, answers_.size() - 1)];
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        if (holdOpen_) {
            held.push_back(client);
        } else {
            ::close(client);
        }
    }
    for (int client : held) {
        ::close(client);
    }
}
