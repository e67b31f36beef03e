// xdg-open opens a file:// URL as a file and drops its fragment, so help would open at the top of
// its page. A URL with a fragment is opened through a small page that forwards to it.
#pragma once

#include <string>
#include <vector>

// The page that sends the browser on to `url`.
std::string forwarding_page(const std::string& url);
// The command line to run instead of `argv`: "xdg-open" with a file:// URL that has a fragment
// opens a forwarding page written into a folder private to the user; anything else is left as it
// is, as it is when the page cannot be written.
std::vector<std::string> keeping_url_fragment(const std::vector<std::string>& argv);
