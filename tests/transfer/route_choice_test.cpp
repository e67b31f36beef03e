// The route of a transfer, chosen once from its URL and the proxy settings.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "transfer/route_choice.h"
#include "url/url.h"

namespace {

struct RouteCase {
    const char* url;
    int firewall;
    int script;  // UseFTPScript and UseHTTPScript
    RouteKind kind;
    const char* host;
    uint16_t port;
    int16_t wireProtocol;
};

// The two proxies have different hosts and ports, so a route that picks the wrong pair of settings
// fails on both. The global settings are saved and restored around each test.
class RouteChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = settings;
        settings.FirewallAddressHTTP = "webproxy";
        settings.FirewallPortHTTP = 3128;
        settings.FirewallAddressFTP = "ftpproxy";
        settings.FirewallPortFTP = 2121;
    }
    void TearDown() override { settings = saved_; }

    Settings saved_;
};

TEST_F(RouteChoiceTest, each_scheme_takes_its_route_through_the_proxy_settings) {
    // With the firewall off the host and port come from the URL, the port by default from its
    // scheme, such as 990 for ftps. With it on, the script flag turns a request into a login
    // script, while sftp goes direct even with both flags set.
    const RouteCase cases[] = {
        {"http://h/f", 0, 0, RouteKind::direct, "h", 80, PROTOCOL_HTTP},
        {"ftps://h/f", 0, 0, RouteKind::direct, "h", 990, PROTOCOL_FTP},
        {"http://h/f", 1, 0, RouteKind::proxyRequest, "webproxy", 3128, PROTOCOL_HTTP},
        {"https://h/f", 1, 0, RouteKind::tunnel, "webproxy", 3128, PROTOCOL_HTTP},
        {"http://h/f", 1, 1, RouteKind::loginScript, "webproxy", 3128, PROTOCOL_HTTP},
        // ftp:// is asked of the proxy as an HTTP GET; its TLS kinds never are.
        {"ftp://h/f", 1, 0, RouteKind::proxyRequest, "ftpproxy", 2121, PROTOCOL_HTTP},
        {"ftps://h/f", 1, 0, RouteKind::tunnel, "ftpproxy", 2121, PROTOCOL_FTP},
        {"ftpes://h/f", 1, 0, RouteKind::tunnel, "ftpproxy", 2121, PROTOCOL_FTP},
        {"ftp://h/f", 1, 1, RouteKind::loginScript, "ftpproxy", 2121, PROTOCOL_FTP},
        {"sftp://h/f", 1, 1, RouteKind::direct, "h", 22, PROTOCOL_SFTP},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " firewall " + std::to_string(c.firewall) + " script " +
                     std::to_string(c.script));
        // ChooseRoute reads the global settings when it is called, so they have to be in place
        // before it.
        settings.Firewall = c.firewall;
        settings.UseFTPScript = c.script;
        settings.UseHTTPScript = c.script;
        std::string text = c.url;
        ParsedUrl url;
        ASSERT_EQ(ParseUrl(text, url, false), 0);
        const Route route = ChooseRoute(url);
        EXPECT_EQ(route.kind, c.kind);
        EXPECT_EQ(route.host, c.host);
        EXPECT_EQ(route.port, c.port);
        // An empty portFault means that the port can be used.
        EXPECT_EQ(route.portFault, "");
        EXPECT_EQ(WireProtocol(url, route), c.wireProtocol);
    }
}

TEST_F(RouteChoiceTest, a_proxy_port_past_65535_is_refused_before_any_connect) {
    settings.Firewall = 1;
    settings.UseHTTPScript = 0;
    // Squeezed into 16 bits, 70000 would wrap to 4464 and look like a proper port. The fault is
    // reported in words instead, and names the setting to correct.
    settings.FirewallPortHTTP = 70000;
    std::string text = "http://h/f";
    ParsedUrl url;
    ASSERT_EQ(ParseUrl(text, url, false), 0);
    EXPECT_NE(ChooseRoute(url).portFault.find("FirewallPortHTTP"), std::string::npos);
}

}  // namespace
