/*
 * Forwards bytes both ways between an accepted client and the target port, on one background
 * thread that takes connections in turn. run() counts the connections, serve_one() opens and
 * closes the pair of sockets, and relay() does one round of polling and copying, repeated until
 * the answer budget is used up, a side fails, the time is over or the wake pipe is written. The
 * budget and the half-close flag belong to the current connection, so run() resets them before the
 * next.
 */
#include "tests/support/cutting_relay.h"

#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

// However the test goes, the relay thread ends within this.
constexpr auto kLifetime = std::chrono::seconds(60);
// A peer that stops reading does not hold the thread past this.
constexpr int kSendTimeoutSeconds = 10;

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, so the rest is offered again. A send that runs into
        // the timeout from limit_sending returns -1 and ends the connection.
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void limit_sending(int fd) {
    timeval timeout{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

}  // namespace

CuttingRelay::CuttingRelay(int targetPort, std::size_t answerBytes, int laterConnections)
    : targetPort_(targetPort), answerLeft_(answerBytes), laterConnections_(laterConnections) {
    if (!open_loopback_listener(1, listener_, wake_, port_)) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

CuttingRelay::~CuttingRelay() {
    stop_loopback_server(thread_, listener_, wake_);
}

void CuttingRelay::run() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    // With laterConnections 2 this makes three turns, the first being the one that is cut.
    for (int connection = 0; connection <= laterConnections_; ++connection) {
        pollfd waiting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A wake alone leaves the listener without POLLIN and so ends the loop. The byte is not
        // read out of the pipe, so a wake that ended relay() is still seen here.
        if (::poll(waiting, 2, milliseconds_until(deadline)) <= 0 || !(waiting[0].revents & POLLIN)) {
            break;
        }
        serve_one(deadline, connection == laterConnections_);
        answerLeft_ = SIZE_MAX;  // the connections after the first go through whole
        requestEnded_ = false;
    }
    // Still open only when the loop broke off early; on the last turn serve_one() has closed it.
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

void CuttingRelay::serve_one(std::chrono::steady_clock::time_point deadline, bool last) {
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (last) {
        // Refused from now on, before the client can see this connection end and try again.
        ::close(listener_);
        listener_ = -1;
    }
    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target = loopback(targetPort_);
    if (client >= 0 && server >= 0 &&
        ::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
        limit_sending(client);
        limit_sending(server);
        while (milliseconds_until(deadline) > 0 && relay(client, server)) {
        }
    }
    for (int fd : {client, server}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// One round of forwarding; false when the connection is done with.
bool CuttingRelay::relay(int client, int server) {
    // poll skips a negative descriptor. A client that has half closed would otherwise stay
    // readable and make the loop spin.
    pollfd fds[3] = {{requestEnded_ ? -1 : client, POLLIN, 0}, {server, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A quiet second is no failure: nothing is copied, and serve_one() gets to check the deadline.
    if (::poll(fds, 3, 1000) < 0 || fds[2].revents) {
        return false;
    }
    char buffer[16384];
    if (fds[0].revents) {
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            // The request may end with a half close; the answer still comes.
            ::shutdown(server, SHUT_WR);
            requestEnded_ = true;
        } else if (!send_all(server, buffer, static_cast<std::size_t>(got))) {
            return false;
        }
    }
    if (fds[1].revents) {
        // Asking for no more than the budget makes the cut exact: with 20000 bytes a first read of
        // 16384 leaves at most 3616 for the next.
        ssize_t got = ::recv(server, buffer, std::min(sizeof buffer, answerLeft_), 0);
        if (got <= 0 || !send_all(client, buffer, static_cast<std::size_t>(got))) {
            return false;
        }
        answerLeft_ -= static_cast<std::size_t>(got);
    }
    return answerLeft_ > 0;
}
