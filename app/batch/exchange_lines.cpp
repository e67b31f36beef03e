#include "app/batch/exchange_lines.h"

#include "platform/kernel/letter_case.h"

namespace {

bool starts_without_case(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && equal_ignoring_case(text.substr(0, start.size()), start);
}

// "GET ftp://ann:secret@host/f HTTP/1.0", as a proxy is asked: the password of a URL is masked too.
std::string without_url_password(std::string line) {
    for (size_t scheme = line.find("://"); scheme != std::string::npos;
         scheme = line.find("://", scheme + 3)) {
        const size_t start = scheme + 3;
        const size_t end = line.find_first_of("/ ", start);
        const size_t at = line.rfind('@', end == std::string::npos ? std::string::npos : end);
        if (at == std::string::npos || at < start) {
            continue;
        }
        const size_t colon = line.find(':', start);
        if (colon != std::string::npos && colon < at) {
            line.replace(colon + 1, at - colon - 1, "****");
        }
    }
    return line;
}

}  // namespace

std::optional<std::string> ExchangeLine(bool sent, std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    if (!sent) {
        return "< " + std::string(line);
    }
    if (starts_without_case(line, "AUTHORIZATION:") || starts_without_case(line, "PROXY-AUTHORIZATION:")) {
        return std::nullopt;
    }
    if (starts_without_case(line, "PASS ") || starts_without_case(line, "PASS\t")) {
        return "> PASS ****";
    }
    return "> " + without_url_password(std::string(line));
}
