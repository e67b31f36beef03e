// The BSD socket calls behind the Winsock layer, in plain types so that neither side sees the other's
// headers. Every call returns a count or 0 on success and -errno on failure.
#pragma once

#include <cstddef>
#include <cstdint>

struct Ipv4Endpoint {
    uint32_t address;  // network order
    uint16_t port;     // network order
};

// An endpoint of either family: address[0..3] for IPv4, all 16 bytes for IPv6.
struct IpEndpoint {
    bool ipv6 = false;
    uint8_t address[16] = {};
    uint16_t port = 0;  // network order
};

// Close-on-exec, so that programs the platform starts never inherit a connection.
int bsd_tcp_socket();
int bsd_tcp_socket_for(bool ipv6);
int bsd_set_nonblocking(int fd, bool nonBlocking);
// Puts a fresh, unconnected TCP socket of the family under the same descriptor number.
int bsd_renew_tcp_socket(int fd, bool ipv6, bool nonBlocking);
int bsd_bind(int fd, Ipv4Endpoint local);
int bsd_listen(int fd, int backlog);
// The new descriptor; `peer` is all zeros for an IPv6 peer.
int bsd_accept(int fd, bool nonBlocking, Ipv4Endpoint* peer);
int bsd_connect(int fd, Ipv4Endpoint remote);
int bsd_local_endpoint(int fd, Ipv4Endpoint* local);
long bsd_recv(int fd, void* buffer, size_t length);
long bsd_send(int fd, const void* buffer, size_t length);
int bsd_close(int fd);
int bsd_shutdown_send(int fd);

// The pending error of the socket (SO_ERROR), which reading clears: an errno value or 0.
int bsd_take_error(int fd);
int bsd_bytes_pending(int fd);  // bytes waiting to be read; 0 when that cannot be told
int bsd_bytes_unsent(int fd);   // bytes sent that the peer has not acknowledged, or -errno
int bsd_buffer_size(int fd, bool receive);
int bsd_set_buffer_size(int fd, bool receive, int size);
// Small sends go out at once instead of waiting for the acknowledgement of the last (no Nagle).
int bsd_send_at_once(int fd);

// INADDR_NONE's all-ones for text that is no dotted address; network order.
uint32_t bsd_inet_addr(const char* text);

// Either family. The socket's family is the endpoint's (IPv4 or IPv6 only, never mapped addresses).
int bsd_bind_ip(int fd, const IpEndpoint& local);
int bsd_connect_ip(int fd, const IpEndpoint& remote);
int bsd_local_ip(int fd, IpEndpoint* local);
int bsd_peer_ip(int fd, IpEndpoint* peer);
// Numeric text without brackets to an endpoint with port 0; false for anything else.
bool bsd_parse_ip(const char* text, IpEndpoint* endpoint);
// The numeric text of the address, or an empty text when the buffer is short.
void bsd_ip_text(const IpEndpoint& endpoint, char* text, size_t length);
