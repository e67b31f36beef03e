// Where the client's own part of a URL begins: the fragment never goes to a server.
#include <algorithm>
#include <string_view>

#include "platform/kernel/letter_case.h"
#include "url/url.h"

namespace {

struct DigestForm {
    std::string_view name;
    size_t hexDigits;
};

// The names are in lower case because read_digest returns them as the algorithm. Each byte takes
// two hexadecimal digits, so the 32 bytes of sha256 make 64.
constexpr DigestForm DIGESTS[] = {{"sha256", 64}, {"sha512", 128}, {"sha1", 40}, {"md5", 32}};

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "sha256=HEX" and its kin, with as many hexadecimal digits as the algorithm gives.
UrlDigest read_digest(std::string_view fragment) {
    const size_t equals = fragment.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const std::string_view name = fragment.substr(0, equals);
    const std::string_view hex = fragment.substr(equals + 1);
    for (const DigestForm& form : DIGESTS) {
        // Name, length and digits must all fit: "SHA256=" with 64 digits gives "sha256", with 63
        // it gives no digest.
        if (equal_ignoring_case(name, form.name) && hex.size() == form.hexDigits &&
            std::all_of(hex.begin(), hex.end(), is_hex)) {
            return UrlDigest{std::string(form.name), std::string(hex)};
        }
    }
    return {};
}

}  // namespace

UrlTail SplitUrlTail(std::string_view tail, int16_t protocol) {
    if (protocol == PROTOCOL_FTP || protocol == PROTOCOL_SFTP) {
        // '#' is a character of FTP names: only a digest at the very end is the client's.
        const size_t hash = tail.rfind('#');
        // The last '#' decides: "/a#b#md5=" with 32 digits gives the path "/a#b", while "/a#b"
        // alone holds no digest and stays whole.
        UrlDigest digest = hash == std::string_view::npos ? UrlDigest{} : read_digest(tail.substr(hash + 1));
        if (digest.algorithm.empty()) {
            return UrlTail{std::string(tail), "", {}};
        }
        return UrlTail{std::string(tail.substr(0, hash)), std::string(tail.substr(hash)), std::move(digest)};
    }
    const size_t hash = tail.find('#');
    if (hash == std::string_view::npos) {
        return UrlTail{std::string(tail), "", {}};
    }
    // Here the cut does not depend on a digest: "/a#top#x" gives the path "/a", the fragment
    // "#top#x" and an empty digest.
    return UrlTail{std::string(tail.substr(0, hash)), std::string(tail.substr(hash)),
                   read_digest(tail.substr(hash + 1))};
}

std::string UrlWithoutFragment(std::string_view text) {
    const size_t colon = text.find(':');
    const size_t slash =
        colon == std::string_view::npos ? colon : text.find('/', std::min(colon + 3, text.size()));
    // With no colon, or no slash after the host, the text is returned as it came.
    if (slash == std::string_view::npos) {
        return std::string(text);
    }
    const std::string_view scheme = text.substr(0, colon);
    const int16_t protocol = equal_ignoring_case(scheme, "FTP") || equal_ignoring_case(scheme, "SFTP")
                                 ? PROTOCOL_FTP
                                 : PROTOCOL_HTTP;
    // Scheme and host are copied as written; SplitUrlTail sees only what starts at the slash.
    return std::string(text.substr(0, slash)) + SplitUrlTail(text.substr(slash), protocol).path;
}
