// The only file of the socket layer that includes the C library's socket headers.
#include "platform/winsock/bsd_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

int result(int value) {
    return value < 0 ? -errno : value;
}

sockaddr_in native_address(Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = endpoint.port;
    address.sin_addr.s_addr = endpoint.address;
    return address;
}

Ipv4Endpoint endpoint_of(const sockaddr_in& address) {
    return Ipv4Endpoint{address.sin_addr.s_addr, address.sin_port};
}

}  // namespace

int bsd_tcp_socket() {
    return result(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
}

int bsd_set_nonblocking(int fd, bool nonBlocking) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return -errno;
    }
    flags = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return result(::fcntl(fd, F_SETFL, flags));
}

int bsd_bind(int fd, Ipv4Endpoint local) {
    sockaddr_in address = native_address(local);
    return result(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
}

int bsd_listen(int fd, int backlog) {
    return result(::listen(fd, backlog));
}

int bsd_accept(int fd, bool nonBlocking, Ipv4Endpoint* peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int flags = SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
    int accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&address), &length, flags);
    if (accepted >= 0) {
        *peer = endpoint_of(address);
    }
    return result(accepted);
}

int bsd_connect(int fd, Ipv4Endpoint remote) {
    sockaddr_in address = native_address(remote);
    return result(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
}

int bsd_local_endpoint(int fd, Ipv4Endpoint* local) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    int done = ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (done == 0) {
        *local = endpoint_of(address);
    }
    return result(done);
}

long bsd_recv(int fd, void* buffer, size_t length) {
    ssize_t received;
    do {
        received = ::recv(fd, buffer, length, 0);
    } while (received < 0 && errno == EINTR);
    return received < 0 ? -errno : received;
}

long bsd_send(int fd, const void* buffer, size_t length) {
    ssize_t sent;
    do {
        sent = ::send(fd, buffer, length, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -errno : sent;
}

int bsd_close(int fd) {
    return result(::close(fd));
}

int bsd_take_error(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

int bsd_bytes_pending(int fd) {
    int pending = 0;
    return ::ioctl(fd, FIONREAD, &pending) == 0 ? pending : 0;
}

int bsd_buffer_size(int fd, bool receive) {
    int size = 0;
    socklen_t length = sizeof size;
    int done = ::getsockopt(fd, SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, &size, &length);
    return done < 0 ? -errno : size;
}

int bsd_set_buffer_size(int fd, bool receive, int size) {
    return result(::setsockopt(fd, SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, &size, sizeof size));
}

uint32_t bsd_inet_addr(const char* text) {
    return ::inet_addr(text);
}
