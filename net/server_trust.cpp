#include "net/server_trust.h"

#include <optional>

#include "entry/user_question_hold.h"
#include "net/socket_api.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"
#include "url/url.h"

namespace {

ServerTrustQuestion serverTrustQuestion = nullptr;
bool asking = false;

// Beside the profile.
std::string trusted_servers_path() {
    const std::string profile = profile_path();
    const size_t slash = profile.rfind('/');
    return (slash == std::string::npos ? std::string(".") : profile.substr(0, slash)) + "/trusted-servers";
}

// Empty when there is no file; nothing when there is one that cannot be read whole (too large,
// not a file, unreadable), which must then not be rewritten as if it were empty.
std::optional<std::string> trusted_servers_text() {
    const std::string path = trusted_servers_path();
    if (!FileExists(path.c_str())) {
        return std::string();
    }
    const LONG length = FileLength(path.c_str());
    if (length == 0) {
        return std::string();
    }
    const HFILE file = length > 0 ? _lopen(path.c_str(), OF_READ) : HFILE_ERROR;
    if (file == HFILE_ERROR) {
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(length), '\0');
    const long read = _hread(file, text.data(), length);
    _lclose(file);
    if (read != length) {
        return std::nullopt;
    }
    return text;
}

// The fingerprint the file holds for `server`, in lower-case hex without colons, empty when it
// names none. Blank lines and lines starting with '#' are passed over.
std::string trusted_fingerprint(const std::string& server) {
    const std::string text = trusted_servers_text().value_or("");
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
            std::string fingerprint =
                from == std::string::npos ? "" : lower_case(line.substr(from, to - from));
            // Pasted as openssl prints it, its bytes apart by colons: the same fingerprint.
            std::erase(fingerprint, ':');
            return fingerprint;
        }
    }
    return "";
}

// The file is rewritten whole, so a failed write leaves the old one; a new one is its owner's only.
bool remember_fingerprint(const std::string& server, const std::string& fingerprint) {
    std::optional<std::string> kept = trusted_servers_text();
    if (!kept) {
        return false;
    }
    std::string text = std::move(*kept);
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return ReplaceFileContents(trusted_servers_path().c_str(), text + server + " " + fingerprint + "\n") !=
           FALSE;
}

// One question at a time; the stall watch holds while it is open, and counts again from the answer.
TrustAnswer ask_user(Transfer& transfer, const std::string& server, const TLSPEERINFO& peer) {
    if (serverTrustQuestion == nullptr || asking) {
        return TrustAnswer::no;
    }
    asking = true;
    const TrustAnswer answer = [&] {
        const UserQuestionHold hold(transfer);
        return serverTrustQuestion(server, peer);
    }();
    asking = false;
    return answer;
}

}  // namespace

void SetServerTrustQuestion(ServerTrustQuestion question) {
    serverTrustQuestion = question;
}

bool TrustServerCertificate(Transfer& transfer, SOCKET s, std::string& refusal) {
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
        const TrustAnswer answer = ask_user(transfer, server, peer);
        if (answer == TrustAnswer::always && !remember_fingerprint(server, peer.fingerprint)) {
            refusal = "Cannot write " + trusted_servers_path();
            return false;
        }
        if (answer != TrustAnswer::no && socketApi.WSATrustTlsPeer(s) == 0) {
            return true;
        }
        refusal = std::string("Certificate not trusted: ") + peer.reason + " (" + server + " SHA-256 " +
                  peer.fingerprint + ")";
    } else {
        refusal = "Warning: the certificate of " + server + " has changed: trusted SHA-256 " + trusted +
                  ", shown SHA-256 " + peer.fingerprint;
    }
    return false;
}
