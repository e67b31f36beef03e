// An HTTP answer as a server sends it, read as the download does: through the answer reader, whole,
// split at a point the input chooses and a byte at a time; the decision on the header, the URL a
// Location points at, and the body decoded as chunks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/answer_reader.h"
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

bool same_answer(const HttpAnswer& a, const HttpAnswer& b) {
    return a.statusCode == b.statusCode && a.contentLength == b.contentLength &&
           a.conflictingLengths == b.conflictingLengths && a.unreadableLength == b.unreadableLength &&
           a.contentRange.start == b.contentRange.start && a.contentRange.total == b.contentRange.total &&
           a.unreadableRange == b.unreadableRange && a.chunked == b.chunked && a.location == b.location &&
           a.digest.hex == b.digest.hex && a.lastModified == b.lastModified &&
           a.dispositionName == b.dispositionName;
}

bool same_reading(const AnswerReader& a, const AnswerReader& b) {
    return a.state() == b.state() && a.statusLine() == b.statusLine() &&
           (a.state() != AnswerRead::complete || same_answer(a.answer(), b.answer()));
}

AnswerRead read_up_to(std::string_view text, size_t length) {
    AnswerReader reader;
    reader.feed(text.substr(0, length));
    return reader.state();
}

void check_answer(const HttpAnswer& answer) {
    if (answer.statusClass == HttpStatusClass::Informational || answer.statusCode < 200 ||
        answer.statusCode > 599) {
        __builtin_trap();  // interim answers are passed over, unreadable ones are no answer
    }
    for (const int32_t offset : {0, 1, 1000}) {
        DecideAnswer(answer, offset);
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
    // A proposed name is one name: no folder in it, not "." or "..", no hidden file.
    const std::string& name = answer.dispositionName;
    if (name.find_first_of("/\\") != std::string::npos || (!name.empty() && name[0] == '.')) {
        __builtin_trap();
    }
    if (answer.hasLocation) {
        ResolveLocation(answer.location, "http://user:pass@host:8080/dir/file.bin?q=1");
        ResolveLocation(answer.location, "http:/");
    }
}

}  // namespace

// The first two bytes choose where the rest is split.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const size_t split = (size_t{data[0]} << 8 | data[1]) % (text.size() + 1);
    AnswerReader whole;
    whole.feed(text);
    AnswerReader halves;
    halves.feed(text.substr(0, split));
    halves.feed(text.substr(split));
    AnswerReader bytewise;
    for (size_t i = 0; i < text.size(); ++i) {
        bytewise.feed(text.substr(i, 1));
    }
    if (!same_reading(whole, halves) || !same_reading(whole, bytewise)) {
        __builtin_trap();  // the pieces must not change what the answer says
    }
    if (whole.state() != AnswerRead::complete) {
        return 0;
    }
    // The reader comes to the answer with the byte that ends its header, not before, and takes no
    // more than the piece holding that byte.
    const size_t headerLength = text.size() - whole.bodyBytes().size();
    if (read_up_to(text, headerLength) != AnswerRead::complete ||
        read_up_to(text, headerLength - 1) == AnswerRead::complete ||
        bytewise.received().size() != headerLength ||
        halves.received().size() != (split >= headerLength ? split : text.size())) {
        __builtin_trap();
    }
    check_answer(whole.answer());
    decode_body(whole.bodyBytes());
    return 0;
}
