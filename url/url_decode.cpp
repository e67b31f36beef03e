// Percent-decoding of the parts of a URL that go to the origin server.
#include "settings/settings.h"
#include "settings/transfer_mode.h"
#include "url/hex_digit.h"
#include "url/url.h"

namespace {

// A decoded CR or LF would end the request or command line early and let the URL add lines of
// its own to what is sent to the server.
int decode_field(std::string& text) {
    if (PercentDecode(text) != 0 || text.find_first_of("\r\n") != std::string::npos) {
        return -1;
    }
    return 0;
}

}  // namespace

int PercentDecode(std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            decoded += '%';
            i += 1;
        } else {
            int high = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return -1;
            }
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    // A decoded byte 0 ends the text, as it would a C string.
    text = decoded.substr(0, decoded.find('\0'));
    return 0;
}

int DecodeForTransfer(ParsedUrl& url, int mode) {
    // Through the proxy without a script the host goes to the proxy inside proxyTarget, as written (an
    // https:// URL uses it itself, inside its tunnel); the user and password are the origin's (an HTTP
    // Authorization line) on every route.
    if ((settings.Firewall == 0 || url.scriptInUse || url.secure || url.explicitTls) &&
        decode_field(url.host) != 0) {
        return -1;
    }
    if (decode_field(url.loginUser) != 0 || decode_field(url.loginPassword) != 0 ||
        decode_field(url.path) != 0) {
        return -1;
    }
    if (mode == MODE_RECEIVE) {
        TrimTrailingSpaces(url.path);
        TrimTrailingSpaces(url.writtenPath);
    }
    return 0;
}

std::string UploadFileName(const std::string& writtenPath) {
    std::string name = writtenPath.substr(writtenPath.rfind('/') + 1);
    if (PercentDecode(name) != 0 || name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:") != std::string::npos) {
        return std::string();
    }
    return name;
}
