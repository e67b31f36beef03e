// The only file of the socket layer that includes the C library's socket headers.
#include "platform/winsock/bsd_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Must directly follow the system call, since any call in between may overwrite errno. A bind to a
// port in use returns -1 with errno EADDRINUSE and becomes -EADDRINUSE; descriptors and counts are
// never negative, so they pass through unchanged.
int result(int value) {
    return value < 0 ? -errno : value;
}

// Address and port are already in network order on both sides, so neither is swapped here or in
// endpoint_of.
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

// Returns the length of the family's own structure, which bind and connect need along with the
// storage. The zeroed storage leaves an IPv6 address with flow label and scope id 0.
socklen_t native_ip(const IpEndpoint& endpoint, sockaddr_storage* storage) {
    *storage = sockaddr_storage{};
    if (endpoint.ipv6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(storage);
        address->sin6_family = AF_INET6;
        address->sin6_port = endpoint.port;
        std::memcpy(&address->sin6_addr, endpoint.address, sizeof address->sin6_addr);
        return sizeof *address;
    }
    auto* address = reinterpret_cast<sockaddr_in*>(storage);
    address->sin_family = AF_INET;
    address->sin_port = endpoint.port;
    std::memcpy(&address->sin_addr, endpoint.address, sizeof address->sin_addr);
    return sizeof *address;
}

// A family other than AF_INET6 is read as IPv4. That fills only the first four address bytes; the
// other twelve keep the zeros of the default initialiser.
IpEndpoint ip_endpoint_of(const sockaddr_storage& storage) {
    IpEndpoint endpoint;
    if (storage.ss_family == AF_INET6) {
        const auto& address = reinterpret_cast<const sockaddr_in6&>(storage);
        endpoint.ipv6 = true;
        endpoint.port = address.sin6_port;
        std::memcpy(endpoint.address, &address.sin6_addr, sizeof address.sin6_addr);
    } else {
        const auto& address = reinterpret_cast<const sockaddr_in&>(storage);
        endpoint.port = address.sin_port;
        std::memcpy(endpoint.address, &address.sin_addr, sizeof address.sin_addr);
    }
    return endpoint;
}

using NameCall = int (*)(int, sockaddr*, socklen_t*);

// getsockname and getpeername have the same signature, so one body serves both. The caller's
// endpoint is written only on success.
int endpoint_by(NameCall call, int fd, IpEndpoint* endpoint) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    const int done = call(fd, reinterpret_cast<sockaddr*>(&storage), &length);
    if (done == 0) {
        *endpoint = ip_endpoint_of(storage);
    }
    return result(done);
}

}  // namespace

int bsd_tcp_socket() {
    return bsd_tcp_socket_for(false);
}

int bsd_tcp_socket_for(bool ipv6) {
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd >= 0 && ipv6) {
        // Set right after creation because Linux rejects a change to this option once the socket
        // is bound.
        const int only = 1;  // an IPv6 socket that also took IPv4 would blur which family is in use
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    }
    return result(fd);
}

int bsd_set_nonblocking(int fd, bool nonBlocking) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return -errno;
    }
    // Changes one bit of the flags just read, so that the other status flags of the descriptor
    // survive.
    flags = nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return result(::fcntl(fd, F_SETFL, flags));
}

// dup3 closes the old socket and installs the new one under its number in one step, so no other
// thread can be given that number in between. Nothing set on the old socket, such as a binding or
// buffer sizes, carries over. A failure before dup3 leaves the old socket in place.
int bsd_renew_tcp_socket(int fd, bool ipv6, bool nonBlocking) {
    const int fresh = bsd_tcp_socket_for(ipv6);
    if (fresh < 0) {
        return fresh;
    }
    // Non-blocking mode belongs to the open socket, so it survives the duplication. Close-on-exec
    // belongs to the descriptor, which is why dup3 is given it again.
    int done = bsd_set_nonblocking(fresh, nonBlocking);
    if (done == 0) {
        done = result(::dup3(fresh, fd, O_CLOEXEC));
    }
    ::close(fresh);
    // dup3 returns the descriptor number, so a success such as 7 is turned into 0. The error was
    // saved in `done` before close could change errno.
    return done < 0 ? done : 0;
}

int bsd_bind(int fd, Ipv4Endpoint local) {
    sockaddr_in address = native_address(local);
    return result(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
}

int bsd_listen(int fd, int backlog) {
    return result(::listen(fd, backlog));
}

int bsd_accept(int fd, bool nonBlocking, Ipv4Endpoint* peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // An accepted socket does not inherit non-blocking mode from its listener on Linux, so it is
    // asked for here. Passing both flags to accept4 leaves no moment when a program started by
    // another thread could inherit the descriptor.
    const int flags = SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
    int accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&address), &length, flags);
    if (accepted >= 0) {
        *peer = address.ss_family == AF_INET ? endpoint_of(reinterpret_cast<const sockaddr_in&>(address))
                                             : Ipv4Endpoint{0, 0};
    }
    return result(accepted);
}

// On a non-blocking socket this normally returns -EINPROGRESS; the outcome is read with
// bsd_take_error once the descriptor is writable.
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

// For a non-zero length, 0 means the peer has ended its stream. Interrupted calls are repeated
// here, while -EAGAIN goes back to the caller when a non-blocking socket has nothing to read.
long bsd_recv(int fd, void* buffer, size_t length) {
    ssize_t received;
    do {
        received = ::recv(fd, buffer, length, 0);
    } while (received < 0 && errno == EINTR);
    return received < 0 ? -errno : received;
}

// May take fewer bytes than offered, so the caller must send the rest from the returned count on.
// MSG_NOSIGNAL makes a broken connection return -EPIPE instead of raising SIGPIPE.
long bsd_send(int fd, const void* buffer, size_t length) {
    ssize_t sent;
    do {
        sent = ::send(fd, buffer, length, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent < 0 ? -errno : sent;
}

// Not repeated after EINTR: Linux has released the number by then, and a second close could hit a
// descriptor opened meanwhile by another thread.
int bsd_close(int fd) {
    return result(::close(fd));
}

// Ends only the sending side: the peer sees the end of the stream after the data already queued,
// and receiving still works.
int bsd_shutdown_send(int fd) {
    return result(::shutdown(fd, SHUT_WR));
}

// Unlike the other calls, this returns errors as positive errno values, including a failure of
// getsockopt itself.
int bsd_take_error(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

int bsd_bytes_pending(int fd) {
    int pending = 0;
    return ::ioctl(fd, FIONREAD, &pending) == 0 ? pending : 0;
}

int bsd_bytes_unsent(int fd) {
    int unsent = 0;
    return ::ioctl(fd, SIOCOUTQ, &unsent) == 0 ? unsent : -errno;
}

// Linux doubles the size it is given to cover its own bookkeeping, so within the system's limits a
// set of 8192 reads back as 16384.
int bsd_buffer_size(int fd, bool receive) {
    int size = 0;
    socklen_t length = sizeof size;
    int done = ::getsockopt(fd, SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, &size, &length);
    return done < 0 ? -errno : size;
}

int bsd_set_buffer_size(int fd, bool receive, int size) {
    return result(::setsockopt(fd, SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, &size, sizeof size));
}

int bsd_send_at_once(int fd) {
    const int on = 1;
    return result(::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on));
}

uint32_t bsd_inet_addr(const char* text) {
    return ::inet_addr(text);
}

int bsd_bind_ip(int fd, const IpEndpoint& local) {
    sockaddr_storage address;
    const socklen_t length = native_ip(local, &address);
    return result(::bind(fd, reinterpret_cast<sockaddr*>(&address), length));
}

int bsd_connect_ip(int fd, const IpEndpoint& remote) {
    sockaddr_storage address;
    const socklen_t length = native_ip(remote, &address);
    return result(::connect(fd, reinterpret_cast<sockaddr*>(&address), length));
}

int bsd_local_ip(int fd, IpEndpoint* local) {
    return endpoint_by(::getsockname, fd, local);
}

int bsd_peer_ip(int fd, IpEndpoint* peer) {
    return endpoint_by(::getpeername, fd, peer);
}

bool bsd_parse_ip(const char* text, IpEndpoint* endpoint) {
    IpEndpoint parsed;
    if (::inet_pton(AF_INET, text, parsed.address) != 1) {
        parsed.ipv6 = true;
        if (::inet_pton(AF_INET6, text, parsed.address) != 1) {
            return false;
        }
    }
    *endpoint = parsed;
    return true;
}

void bsd_ip_text(const IpEndpoint& endpoint, char* text, size_t length) {
    if (length > 0 && ::inet_ntop(endpoint.ipv6 ? AF_INET6 : AF_INET, endpoint.address, text,
                                  static_cast<socklen_t>(length)) == nullptr) {
        text[0] = '\0';
    }
}
