// The CONNECT request that opens a tunnel through the HTTP proxy, and the answers that open it.
#include "http/proxy_tunnel.h"

#include <gtest/gtest.h>

namespace {

// An IPv6 literal contains colons itself, so the brackets keep the port apart: "::1" with 8443
// becomes [::1]:8443. The port is written even when it is 443, in the request line and in Host
// alike.
TEST(ProxyTunnel, connect_names_host_and_port_with_literals_in_brackets) {
    EXPECT_EQ(ComposeConnectRequest("example.org", 443),
              "CONNECT example.org:443 HTTP/1.0\r\nHost: example.org:443\r\n\r\n");
    EXPECT_EQ(ComposeConnectRequest("::1", 8443), "CONNECT [::1]:8443 HTTP/1.0\r\nHost: [::1]:8443\r\n\r\n");
}

// The status must be exactly three digits: 2, 20 and 2000 are refused although they begin with a
// 2. The reason text may be missing, but an empty answer or another protocol's greeting opens
// nothing.
TEST(ProxyTunnel, only_a_2xx_status_opens_the_tunnel) {
    const struct {
        const char* header;
        bool opened;
    } cases[] = {
        {"HTTP/1.1 200 Connection established\r\n\r\n", true},
        {"HTTP/1.0 200 OK\r\n\r\n", true},
        {"HTTP/1.1 403 Forbidden\r\n\r\n", false},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", false},
        {"HTTP/1.1 502 Bad Gateway\r\n\r\n", false},
        {"SSH-2.0-OpenSSH\r\n\r\n", false},
        {"HTTP/1.1\r\n\r\n", false},
        {"HTTP/1.1 2 OK\r\n\r\n", false},
        {"HTTP/1.1 20 OK\r\n\r\n", false},
        {"HTTP/1.1 2000 OK\r\n\r\n", false},
        {"HTTP/1.1 200\r\n\r\n", true},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TunnelOpened(c.header), c.opened) << c.header;
    }
}

}  // namespace
