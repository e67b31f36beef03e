// ParseUrl and CheckUploadUrl: scheme, two skipped characters, host part up to the first '/', path.
#include <algorithm>
#include <string_view>

#include "platform/core/user.h"
#include "platform/kernel/letter_case.h"
#include "settings/settings.h"
#include "url/url.h"

std::string rememberedPassword;

namespace {

struct SchemeEntry {
    std::string_view upperName;
    const char* scheme;
    int16_t protocol;
    uint16_t defaultPort;
    bool secure;
    bool explicitTls;
};

constexpr SchemeEntry SCHEMES[] = {
    {"FTP", "ftp", PROTOCOL_FTP, 21, false, false},      {"FTPS", "ftps", PROTOCOL_FTP, 990, true, false},
    {"FTPES", "ftpes", PROTOCOL_FTP, 21, false, true},   {"HTTP", "http", PROTOCOL_HTTP, 80, false, false},
    {"HTTPS", "https", PROTOCOL_HTTP, 443, true, false}, {"SFTP", "sftp", PROTOCOL_SFTP, 22, false, false},
};

constexpr uint16_t HIGHEST_PORT = 65535;

bool take_scheme(std::string_view name, ParsedUrl& url) {
    for (const SchemeEntry& entry : SCHEMES) {
        if (equal_ignoring_case(name, entry.upperName)) {
            url.protocol = entry.protocol;
            url.scheme = entry.scheme;
            url.port = entry.defaultPort;
            url.secure = entry.secure;
            url.explicitTls = entry.explicitTls;
            return true;
        }
    }
    url.protocol = PROTOCOL_UNKNOWN;
    return false;
}

// A line end inside a URL would split its queue-file line in two.
bool has_line_break(const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// The steps both parsers share: the scheme before the first ':', the two skipped characters, and the
// host part up to the next '/'. `hostStart` is where the host part begins, `slash` the '/' after it.
bool split_url(const std::string& text, ParsedUrl& url, size_t& hostStart, size_t& slash) {
    if (text.size() > MAX_URL_TEXT || has_line_break(text)) {
        return false;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    hostStart = std::min(colon + 3, text.size());
    if (!take_scheme(std::string_view(text).substr(0, colon), url)) {
        return false;
    }
    slash = text.find('/', hostStart);
    return slash != std::string::npos;
}

bool is_ipv6_literal(const std::string& text) {
    return text.find(':') != std::string::npos &&
           text.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos;
}

// The host, and where the ':' before the port is (npos without one). An IPv6 literal comes in
// brackets, which the host loses; what follows the ']' can only be a port.
bool take_host(const std::string& hostPart, ParsedUrl& url, size_t& colon) {
    if (hostPart.empty() || hostPart[0] != '[') {
        colon = hostPart.find(':');
        url.host = hostPart.substr(0, colon);
        return true;
    }
    const size_t close = hostPart.find(']');
    if (close == std::string::npos || !is_ipv6_literal(hostPart.substr(1, close - 1))) {
        return false;
    }
    url.host = hostPart.substr(1, close - 1);
    colon = close + 1 < hostPart.size() ? close + 1 : std::string::npos;
    return colon == std::string::npos || hostPart[colon] == ':';
}

// Host and port from the host part. The port is the leading digits after the ':' that ends the host;
// one that reads as 0 means the scheme's default, one above 65535 cannot be reached and refuses the
// URL.
bool take_host_and_port(const std::string& hostPart, ParsedUrl& url) {
    size_t colon = std::string::npos;
    url.portText.clear();
    if (!take_host(hostPart, url, colon)) {
        return false;
    }
    if (colon == std::string::npos) {
        return true;
    }
    unsigned value = 0;
    for (size_t i = colon + 1; i < hostPart.size() && hostPart[i] >= '0' && hostPart[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(hostPart[i] - '0');
        if (value > HIGHEST_PORT) {
            return false;
        }
    }
    if (value != 0) {
        url.port = static_cast<uint16_t>(value);
        url.portText = std::to_string(value);
    }
    return true;
}

PasswordQuestion passwordQuestion = nullptr;

enum class Asking { Allowed, Never };

int take_missing_password(ParsedUrl& url, bool reusePassword, Asking asking) {
    // An SSH login may need no password at all: the agent's or the user's keys come first.
    if (url.urlUser.empty() || !url.urlPassword.empty() || url.protocol == PROTOCOL_SFTP) {
        return 0;
    }
    if (asking == Asking::Never) {
        return URL_NEEDS_PASSWORD;
    }
    // Kept as typed; encoded into the URL, so '@', '/' or '%' in it cannot change where it ends.
    if (reusePassword) {
        url.urlPassword = EncodeUserInfo(rememberedPassword);
        return 0;
    }
    std::string typed;
    if (!passwordQuestion || passwordQuestion(url.host, typed) != 1) {
        return -1;
    }
    rememberedPassword = typed;
    url.urlPassword = EncodeUserInfo(typed);
    return 0;
}

}  // namespace

void SetPasswordQuestion(PasswordQuestion question) {
    passwordQuestion = question;
}

int AskUrlPassword(const std::string& host, std::string& password) {
    return passwordQuestion != nullptr ? passwordQuestion(host, password) : 0;
}

void SplitUserInfo(std::string& hostPart, std::string& user, std::string& password) {
    size_t at = hostPart.find('@');
    if (at == std::string::npos) {
        return;
    }
    std::string userInfo = hostPart.substr(0, at);
    hostPart.erase(0, at + 1);
    size_t colon = userInfo.find(':');
    user = userInfo.substr(0, colon);
    if (colon != std::string::npos) {
        password = userInfo.substr(colon + 1);
    }
}

namespace {

// The URL split at its host part, whose user information goes to the URL's own user and password;
// false when `text` is no URL.
bool split_with_user(const std::string& text, ParsedUrl& url, size_t& hostStart, size_t& slash,
                     std::string& hostPart) {
    url.urlUser.clear();
    url.urlPassword.clear();
    if (!split_url(text, url, hostStart, slash)) {
        return false;
    }
    hostPart = text.substr(hostStart, slash - hostStart);
    SplitUserInfo(hostPart, url.urlUser, url.urlPassword);
    return true;
}

// Path and fragment from the '/' after the host part on.
void take_tail(ParsedUrl& url, std::string_view tail) {
    UrlTail split = SplitUrlTail(tail, url.protocol);
    url.path = std::move(split.path);
    url.writtenPath = url.path;
    url.fragment = std::move(split.fragment);
    url.digest = std::move(split.digest);
}

int parse(std::string& text, ParsedUrl& url, bool reusePassword, Asking asking) {
    size_t hostStart = 0;
    size_t slash = 0;
    std::string hostPart;
    if (!split_with_user(text, url, hostStart, slash, hostPart)) {
        return -1;
    }
    // SSH goes straight to its server: the proxies and their login scripts speak FTP and HTTP only.
    url.scriptInUse = static_cast<int16_t>(
        url.protocol != PROTOCOL_SFTP &&
        (url.protocol == PROTOCOL_FTP ? settings.UseFTPScript : settings.UseHTTPScript) != 0);
    take_tail(url, std::string_view(text).substr(slash));
    url.proxyTarget = url.scriptInUse
                          ? std::string()
                          : url.scheme + "://" + text.substr(hostStart, slash - hostStart) + url.path;
    // The port is checked before the password question so that a URL that fails anyway asks nothing.
    if (!take_host_and_port(hostPart, url)) {
        return -1;
    }
    if (const int password = take_missing_password(url, reusePassword, asking); password != 0) {
        return password;
    }
    url.loginUser = url.urlUser;
    url.loginPassword = url.urlPassword;
    std::string display;
    ComposeUrl(url, display, url.storedForm);
    // A typed password can make the URL longer than a queue file can keep.
    if (display.size() > MAX_URL_TEXT) {
        return -1;
    }
    text = display;
    return 0;
}

}  // namespace

int ParseUrl(std::string& text, ParsedUrl& url, bool reusePassword) {
    return parse(text, url, reusePassword, Asking::Allowed);
}

int ParseServerUrl(std::string& text, ParsedUrl& url) {
    return parse(text, url, false, Asking::Never);
}

int CheckUploadUrl(const std::string& text, ParsedUrl& url) {
    size_t hostStart = 0;
    size_t slash = 0;
    std::string hostPart;
    if (!split_with_user(text, url, hostStart, slash, hostPart)) {
        return -1;
    }
    if (!url.urlPassword.empty()) {
        MessageBox(nullptr, "No password here please", "Message", MB_ICONINFORMATION | MB_TASKMODAL);
        return 0;
    }
    if (!take_host_and_port(hostPart, url)) {
        return -1;
    }
    take_tail(url, std::string_view(text).substr(slash));
    return 0;
}

std::string WhyNotUrl(const std::string& text) {
    if (text.empty()) {
        return "Not a URL: the text is empty";
    }
    if (text.size() > MAX_URL_TEXT) {
        return "Not a URL: longer than " + std::to_string(MAX_URL_TEXT) + " characters";
    }
    if (has_line_break(text)) {
        return "Not a URL: it holds a line break";
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos || text.compare(colon, 3, "://") != 0) {
        return "Not a URL: no scheme such as http://";
    }
    ParsedUrl url;
    if (!take_scheme(std::string_view(text).substr(0, colon), url)) {
        return "Scheme not supported: " + text.substr(0, std::min<size_t>(colon, 20)) +
               " (http, https and ftp are)";
    }
    const size_t slash = text.find('/', colon + 3);
    if (slash == std::string::npos) {
        return "Not a URL: no '/' after the host name";
    }
    std::string hostPart = text.substr(colon + 3, slash - colon - 3);
    std::string user;
    std::string password;
    SplitUserInfo(hostPart, user, password);
    if (!take_host_and_port(hostPart, url)) {
        return "Not a URL: the host name or port is not valid";
    }
    return "Not added: no password was given for its user";
}
