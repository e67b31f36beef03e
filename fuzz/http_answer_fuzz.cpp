// The header of an HTTP answer as a server sends it, read as the download does: the header, the
// decision on it, the URL a Location points at, and the body decoded as chunks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/chunked_body.h"
#include "http/http_header.h"

namespace {

// The body as chunks, whole and byte by byte, decoded in place as the download buffer is: the
// pieces must not change what the file gets, nor where the body stands.
void decode_body(std::string_view body) {
    std::string whole(body);
    ChunkedBody once;
    size_t kept = 0;
    const BodyState state = once.decode(whole.data(), whole.size(), kept);
    if (kept > body.size()) {
        __builtin_trap();
    }
    ChunkedBody bytewise;
    std::string file;
    for (char byte : body) {
        size_t one = 0;
        bytewise.decode(&byte, 1, one);
        file.append(&byte, one);
    }
    if (file != whole.substr(0, kept) || bytewise.state() != state) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HttpAnswer answer = ParseHttpHeader(text);
    // Interim answers come before the real one, so its header ends at or after the first header end,
    // and what follows it cannot change it: the reader decides as soon as it is there.
    size_t firstEnd = 0;
    const bool anyEnd = FindHeaderEnd(text, firstEnd);
    if (answer.complete) {
        const HttpAnswer cut = ParseHttpHeader(text.substr(0, answer.bodyStart));
        if (!anyEnd || answer.bodyStart < firstEnd || answer.bodyStart > size || !cut.complete ||
            cut.bodyStart != answer.bodyStart || cut.statusCode != answer.statusCode ||
            answer.statusClass == HttpStatusClass::Informational ||
            (answer.statusCode != 0 && (answer.statusCode < 200 || answer.statusCode > 599))) {
            __builtin_trap();
        }
    } else if (anyEnd && ParseHttpHeader(text.substr(0, firstEnd)).complete) {
        __builtin_trap();  // only an interim answer leaves a header end without an answer
    }
    for (const int32_t offset : {0, 1, 1000}) {
        DecideAnswer(answer, offset, false);
        DecideAnswer(answer, offset, true);
    }
    IsCompleteFileAnswer(answer, 1000);
    // A digest taken from a field has the length of its algorithm, in lower-case hex; a date no sign.
    const UrlDigest& digest = answer.digest;
    const size_t digits = digest.algorithm == "sha512"   ? 128
                          : digest.algorithm == "sha256" ? 64
                          : digest.algorithm == "sha1"   ? 40
                          : digest.algorithm == "md5"    ? 32
                                                         : 0;
    if ((!digest.algorithm.empty() && digits == 0) || digest.hex.size() != digits ||
        digest.hex.find_first_not_of("0123456789abcdef") != std::string::npos || answer.lastModified < -1) {
        __builtin_trap();
    }
    if (answer.complete) {
        decode_body(text.substr(answer.bodyStart));
    }
    if (answer.hasLocation) {
        ResolveLocation(answer.location, "http://user:pass@host:8080/dir/file.bin?q=1");
        ResolveLocation(answer.location, "http:/");
    }
    return 0;
}
