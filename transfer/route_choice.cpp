#include "transfer/route_choice.h"

#include "settings/settings.h"

namespace {

// ftps:// and ftpes:// are never asked of the proxy as a GET, which would carry the login in the
// clear: they speak FTP through its CONNECT tunnels.
RouteKind proxy_route(const ParsedUrl& url) {
    if (url.scriptInUse) {
        return RouteKind::loginScript;
    }
    if (url.protocol == PROTOCOL_HTTP) {
        return url.secure ? RouteKind::tunnel : RouteKind::proxyRequest;
    }
    return url.secure || url.explicitTls ? RouteKind::tunnel : RouteKind::proxyRequest;
}

}  // namespace

Route ChooseRoute(const ParsedUrl& url) {
    Route route;
    if (!settings.Firewall || url.protocol == PROTOCOL_SFTP) {
        route.host = url.host;
        route.port = url.port;
        return route;
    }
    route.kind = proxy_route(url);
    const bool http = url.protocol == PROTOCOL_HTTP;
    const int port = http ? settings.FirewallPortHTTP : settings.FirewallPortFTP;
    route.host = http ? settings.FirewallAddressHTTP : settings.FirewallAddressFTP;
    // A port past 65535 is wrapped here and refused by its fault before any connect.
    route.port = static_cast<uint16_t>(port);
    route.portFault = ProxyPortFault(http ? "FirewallPortHTTP" : "FirewallPortFTP", port);
    return route;
}

int16_t WireProtocol(const ParsedUrl& url, const Route& route) {
    const bool ftpAsked = url.protocol == PROTOCOL_FTP && route.kind == RouteKind::proxyRequest;
    return ftpAsked ? static_cast<int16_t>(PROTOCOL_HTTP) : url.protocol;
}
