#include "net/server_trust.h"

#include "net/socket_api.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "url/url.h"

namespace {

// Beside the profile.
std::string trusted_servers_path() {
    const std::string profile = profile_path();
    const size_t slash = profile.rfind('/');
    return (slash == std::string::npos ? std::string(".") : profile.substr(0, slash)) + "/trusted-servers";
}

// The fingerprint the file holds for `server`, empty when it names none. Blank lines and lines
// starting with '#' are passed over.
std::string trusted_fingerprint(const std::string& server) {
    const std::string path = trusted_servers_path();
    const LONG length = FileLength(path.c_str());
    const HFILE file = length > 0 ? _lopen(path.c_str(), OF_READ) : HFILE_ERROR;
    if (file == HFILE_ERROR) {
        return "";
    }
    std::string text(static_cast<size_t>(length), '\0');
    const long read = _hread(file, text.data(), length);
    _lclose(file);
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t blank = line.find_first_of(" \t");
        if (line.empty() || line[0] == '#' || blank == std::string::npos) {
            continue;
        }
        if (lower_case(line.substr(0, blank)) == lower_case(server)) {
            const size_t from = line.find_first_not_of(" \t", blank);
            const size_t to = line.find_first_of(" \t\r", from);
            return from == std::string::npos ? "" : lower_case(line.substr(from, to - from));
        }
    }
    return "";
}

}  // namespace

bool TrustServerCertificate(const TransferState& transfer, SOCKET s, std::string& refusal) {
    TLSPEERINFO peer{};
    if (socketApi.WSAGetTlsPeer(s, &peer) != 0) {
        return false;  // a fault the user may not overrule: the store's reason stands
    }
    const std::string server = UrlHostText(transfer.url.host) + ":" + std::to_string(transfer.url.port);
    const std::string trusted = trusted_fingerprint(server);
    if (trusted == peer.fingerprint && socketApi.WSATrustTlsPeer(s) == 0) {
        return true;
    }
    if (trusted.empty()) {
        refusal = std::string("Certificate not trusted: ") + peer.reason + " (" + server + " SHA-256 " +
                  peer.fingerprint + ")";
    } else {
        refusal = "Warning: the certificate of " + server + " has changed: trusted SHA-256 " + trusted +
                  ", shown SHA-256 " + peer.fingerprint;
    }
    return false;
}
