// The route of an entry's transfer, from its URL and the proxy settings: chosen once, when the walk
// takes the entry.
#pragma once

#include "entry/route.h"
#include "url/url.h"

Route ChooseRoute(const ParsedUrl& url);

// The protocol spoken on the route's connection: HTTP for an ftp:// URL asked of the proxy, else
// the URL's own.
int16_t WireProtocol(const ParsedUrl& url, const Route& route);
