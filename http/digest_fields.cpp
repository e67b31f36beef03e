/*
 * Picks one digest out of a comma-separated list of name=value members. Each member's name is
 * looked up in a table ordered by strength, its value is decoded to raw bytes, and it replaces the
 * best so far only when its length fits and its rank is lower. A member that does not read is
 * passed over, so a weaker one that does can still be chosen.
 */
#include "http/digest_fields.h"

#include <array>
#include <optional>
#include <string>

#include "http/base64.h"
#include "platform/kernel/letter_case.h"

namespace {

// An entry's index in the table is its rank, lower being stronger. DigestFromField refers to the
// "sha" entry by its index 2, so reordering the table means changing that test too.
struct Algorithm {
    std::string_view name;  // in lower case, as a field writes it
    const char* ours;       // as fragments name it
    size_t bytes;
};

// Strongest first.
constexpr std::array<Algorithm, 5> ALGORITHMS = {{
    {"sha-512", "sha512", 64},
    {"sha-256", "sha256", 32},
    {"sha", "sha1", 20},
    {"sha-1", "sha1", 20},
    {"md5", "md5", 16},
}};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string hex_of(const std::string& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // Through unsigned char, because a plain char may be negative from 0x80 up and would then
        // index outside DIGITS. The byte 0xa7 gives "a7".
        const auto byte = static_cast<unsigned char>(c);
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 0x0f];
    }
    return hex;
}

// The bytes of one member's value: a structured byte sequence ":BASE64:" in Repr-Digest, plain
// base64 in Digest.
std::optional<std::string> member_bytes(std::string_view value, DigestField field) {
    if (field == DigestField::reprDigest) {
        // The size is tested first: a lone ":" is both front and back, and taking 2 from its
        // length would wrap round.
        if (value.size() < 2 || value.front() != ':' || value.back() != ':') {
            return std::nullopt;
        }
        value = value.substr(1, value.size() - 2);
    }
    return Base64Decode(value);
}

}  // namespace

UrlDigest DigestFromField(std::string_view value, DigestField field) {
    std::optional<size_t> best;
    std::string bestBytes;
    while (!value.empty()) {
        const size_t comma = std::min(value.find(','), value.size());
        const std::string_view member = trim(value.substr(0, comma));
        // The last member has no comma after it; the limit keeps the cut within the view and
        // empties it, which ends the loop.
        value.remove_prefix(std::min(comma + 1, value.size()));
        // The first '=' divides name from value, so the '=' padding at the end of base64 stays
        // with the value.
        const size_t equals = member.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string name = lower_case(trim(member.substr(0, equals)));
        for (size_t rank = 0; rank < ALGORITHMS.size(); ++rank) {
            // "sha" is SHA-1 only in the older field; the newer one has no such name.
            if (name != ALGORITHMS[rank].name || (rank == 2 && field == DigestField::reprDigest)) {
                continue;
            }
            const std::optional<std::string> bytes = member_bytes(trim(member.substr(equals + 1)), field);
            // With equal ranks the earlier member stays, since only a strictly lower rank replaces
            // it.
            if (bytes && bytes->size() == ALGORITHMS[rank].bytes && (!best || rank < *best)) {
                best = rank;
                bestBytes = *bytes;
            }
        }
    }
    if (!best) {
        return {};
    }
    return UrlDigest{ALGORITHMS[*best].ours, hex_of(bestBytes)};
}
