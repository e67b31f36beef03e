// The header of an HTTP answer as a server sends it, read as the download does: the header, the
// decision on it and the URL a Location points at.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/http_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HttpAnswer answer = ParseHttpHeader(text);
    size_t bodyStart = 0;
    if (FindHeaderEnd(text, bodyStart) != answer.complete || (answer.complete && bodyStart > size)) {
        __builtin_trap();
    }
    for (const int32_t offset : {0, 1, 1000}) {
        DecideAnswer(answer, offset, false);
        DecideAnswer(answer, offset, true);
    }
    IsCompleteFileAnswer(answer, 1000);
    if (answer.hasLocation) {
        ResolveLocation(answer.location, "http://user:pass@host:8080/dir/file.bin?q=1");
        ResolveLocation(answer.location, "http:/");
    }
    return 0;
}
