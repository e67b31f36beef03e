// The BSD socket calls behind the Winsock layer, in plain types so that neither side sees the other's
// headers. Every call returns a count or 0 on success and -errno on failure.
#pragma once

#include <cstddef>
#include <cstdint>

struct Ipv4Endpoint {
    uint32_t address;  // network order
    uint16_t port;     // network order
};

// Close-on-exec, so that programs the platform starts never inherit a connection.
int bsd_tcp_socket();
int bsd_set_nonblocking(int fd, bool nonBlocking);
int bsd_bind(int fd, Ipv4Endpoint local);
int bsd_listen(int fd, int backlog);
int bsd_accept(int fd, bool nonBlocking, Ipv4Endpoint* peer);  // the new descriptor
int bsd_connect(int fd, Ipv4Endpoint remote);
int bsd_local_endpoint(int fd, Ipv4Endpoint* local);
long bsd_recv(int fd, void* buffer, size_t length);
long bsd_send(int fd, const void* buffer, size_t length);
int bsd_close(int fd);

// The pending error of the socket (SO_ERROR), which reading clears: an errno value or 0.
int bsd_take_error(int fd);
int bsd_bytes_pending(int fd);  // bytes waiting to be read; 0 when that cannot be told
int bsd_buffer_size(int fd, bool receive);
int bsd_set_buffer_size(int fd, bool receive, int size);

// INADDR_NONE's all-ones for text that is no dotted address; network order.
uint32_t bsd_inet_addr(const char* text);
