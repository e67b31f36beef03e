// The two written forms of a parsed URL: the display form masks the password, the stored form keeps
// it and ends in CR LF for the queue file.
#include <algorithm>

#include "url/url.h"

namespace {

// As a decimal reading of the leading digits would see it.
bool reads_as_nonzero(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        if (c != '0') {
            return true;
        }
    }
    return false;
}

std::string compose(const ParsedUrl& url, const std::string& password) {
    std::string text = url.scheme + "://";
    // An SFTP login without a password is a key login: no empty one is written in its place.
    if (!url.loginUser.empty()) {
        const bool keyLogin = url.protocol == PROTOCOL_SFTP && password.empty();
        text += url.loginUser + (keyLogin ? "" : ":" + password) + "@";
    }
    text += UrlHostText(url.host);
    if (reads_as_nonzero(url.portText)) {
        text += ":" + url.portText;
    }
    return text + url.path;
}

}  // namespace

std::string UrlHostText(const std::string& host) {
    // Only a literal can hold a ':' here: in a URL the first ':' after a plain host starts the port.
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

void ComposeUrl(const ParsedUrl& url, std::string& displayForm, std::string& storedForm) {
    displayForm = compose(url, std::string(url.urlPassword.size(), '*')) + url.fragment;
    storedForm = compose(url, url.loginPassword) + url.fragment + "\r\n";
}

std::string MaskedUrlText(const std::string& text) {
    const size_t separator = text.find("://");
    const size_t hostStart = separator == std::string::npos ? 0 : separator + 3;
    const size_t hostEnd = std::min(text.find('/', hostStart), text.size());
    // The last '@': a password written with a raw '@' in it is masked whole.
    const size_t at = text.rfind('@', hostEnd - 1);
    if (hostEnd == hostStart || at == std::string::npos || at < hostStart) {
        return text;
    }
    const size_t colon = text.find(':', hostStart);
    if (colon == std::string::npos || colon > at) {
        return text;
    }
    std::string masked = text;
    masked.replace(colon + 1, at - colon - 1, at - colon - 1, '*');
    return masked;
}
