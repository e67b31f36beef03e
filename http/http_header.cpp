// Reading an answer's header and deciding what it means.
#include "http/http_header.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "http/content_disposition.h"
#include "http/digest_fields.h"
#include "http/http_date.h"
#include "platform/kernel/letter_case.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool starts_with_lower(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char a, char b) { return a == lower_letter(b); });
}

// Leading decimal digits; false when there are none or they do not fit.
bool read_number(std::string_view& text, int64_t& value) {
    if (text.empty() || !is_digit(text.front())) {
        return false;
    }
    value = 0;
    while (!text.empty() && is_digit(text.front())) {
        int digit = text.front() - '0';
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
        text.remove_prefix(1);
    }
    return true;
}

bool take_char(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// The header's lines, each without its CR LF or LF.
std::vector<std::string_view> split_lines(std::string_view header) {
    std::vector<std::string_view> lines;
    while (!header.empty()) {
        size_t end = std::min(header.find('\n'), header.size());
        std::string_view line = header.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        header.remove_prefix(std::min(end + 1, header.size()));
    }
    return lines;
}

// A protocol word, blanks and a three-digit status code from 100 to 599, ending the line or
// followed by a blank; 0 when the line does not read so. A shorter or longer number is no status:
// "30" read as an interim answer would make whatever follows pass for the real one.
int read_status_code(std::string_view line) {
    line = trim_blanks(line);
    size_t wordEnd = std::min(line.find_first_of(" \t"), line.size());
    if (wordEnd == 0) {
        return 0;
    }
    std::string_view rest = trim_blanks(line.substr(wordEnd));
    if (rest.size() < 3 || !std::all_of(rest.begin(), rest.begin() + 3, is_digit) ||
        (rest.size() > 3 && !is_blank(rest[3]))) {
        return 0;
    }
    const int code = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
    return code >= 100 && code <= 599 ? code : 0;
}

// The value of a line "Name: value" whose name is `lowerName`, in any letter case.
bool field_value(std::string_view line, std::string_view lowerName, std::string_view& value) {
    if (!starts_with_lower(line, lowerName) || line.size() <= lowerName.size() ||
        line[lowerName.size()] != ':') {
        return false;
    }
    value = trim_blanks(line.substr(lowerName.size() + 1));
    return true;
}

// The last coding of "Transfer-Encoding: gzip, chunked" is the one that frames the body.
bool ends_with_chunked(std::string_view value) {
    const size_t comma = value.rfind(',');
    const std::string_view last =
        trim_blanks(comma == std::string_view::npos ? value : value.substr(comma + 1));
    return last.size() == 7 && starts_with_lower(last, "chunked");
}

void read_field(std::string_view line, HttpAnswer& answer) {
    std::string_view value;
    int64_t length = 0;
    if (field_value(line, "content-length", value)) {
        const bool readable = read_number(value, length) && trim_blanks(value).empty();
        if (!readable && answer.unreadableLength.empty()) {
            answer.unreadableLength = std::string(line);
        }
        const int64_t read = readable ? length : -1;
        // Lines that repeat one length are harmless; lines that differ leave no length to trust.
        if (answer.contentLength >= 0 && read != answer.contentLength) {
            answer.conflictingLengths = true;
        }
        answer.contentLength = read;
    } else if (field_value(line, "content-range", value)) {
        if (!answer.contentRange.present && answer.unreadableRange.empty()) {
            answer.contentRange = ParseContentRange(value);
            if (!answer.contentRange.present) {
                answer.unreadableRange = std::string(line);
            }
        }
    } else if (field_value(line, "transfer-encoding", value)) {
        answer.chunked = ends_with_chunked(value);
    } else if (field_value(line, "repr-digest", value)) {
        const UrlDigest digest = DigestFromField(value, DigestField::reprDigest);
        if (!digest.algorithm.empty()) {
            answer.digest = digest;
            answer.digestIsRepr = true;
        }
    } else if (field_value(line, "digest", value)) {
        const UrlDigest digest = DigestFromField(value, DigestField::digest);
        if (!digest.algorithm.empty() && !answer.digestIsRepr) {
            answer.digest = digest;
        }
    } else if (field_value(line, "content-disposition", value)) {
        if (!answer.hasDisposition) {
            answer.hasDisposition = true;
            answer.dispositionName = DispositionFileName(value);
        }
    } else if (field_value(line, "last-modified", value)) {
        answer.lastModified = ParseHttpDate(value);
    } else if (field_value(line, "location", value)) {
        if (!answer.hasLocation && !value.empty()) {
            answer.hasLocation = true;
            answer.location = std::string(value);
        }
    }
}

// The chunks frame the body: a Content-Length beside them says nothing about it.
void prefer_chunks(HttpAnswer& answer) {
    if (answer.chunked) {
        answer.contentLength = -1;
        answer.conflictingLengths = false;
        answer.unreadableLength.clear();
    }
}

// A size that does not read as one, too large for 64 bits among them, is no size to trust, and
// no reason to take the body for one of unknown length either.
AnswerOutcome unreadable(AnswerOutcome outcome, const std::string& line) {
    outcome.result = HttpResult::failed;
    outcome.unreadableField = line;
    return outcome;
}

// A range we asked for runs from the offset to the end of the file, and its body is that long.
bool range_agrees(const HttpAnswer& answer) {
    const ContentRange& range = answer.contentRange;
    const bool toEnd = range.total < 0 || range.end + 1 == range.total;
    const bool lengthFits = answer.contentLength < 0 || answer.contentLength == range.end - range.start + 1;
    return toEnd && lengthFits;
}

// 206: the body is the part from Content-Range's start, which must be the offset asked for.
AnswerOutcome decide_partial(const HttpAnswer& answer, int64_t requestedOffset) {
    AnswerOutcome outcome;
    outcome.resuming = requestedOffset > 0 ? 1 : 0;
    if (!answer.unreadableRange.empty()) {
        return unreadable(outcome, answer.unreadableRange);
    }
    const ContentRange& range = answer.contentRange;
    if (range.present && range.start != requestedOffset) {
        outcome.result = HttpResult::failed;
        outcome.partialWrong = true;
        return outcome;
    }
    if (range.present && !range_agrees(answer)) {
        outcome.result = HttpResult::failed;
        return outcome;
    }
    outcome.result = HttpResult::bodyFollows;
    if (range.present && range.total >= 0) {
        outcome.fileSize = range.total;
    } else if (answer.contentLength >= 0) {
        outcome.fileSize = answer.contentLength + requestedOffset;
    }
    return outcome;
}

AnswerOutcome decide_success(const HttpAnswer& answer, int64_t requestedOffset) {
    if (!answer.unreadableLength.empty()) {
        AnswerOutcome outcome;
        outcome.resuming = requestedOffset > 0 ? 1 : 0;
        return unreadable(outcome, answer.unreadableLength);
    }
    if (answer.statusCode == 206) {
        return decide_partial(answer, requestedOffset);
    }
    // The whole file follows, whether or not its length is given, so it is written from the start.
    AnswerOutcome outcome;
    outcome.result = HttpResult::bodyFollows;
    outcome.fileSize = answer.contentLength;
    return outcome;
}

// A ranged request that the server cannot serve says nothing about the partial file, unless the
// server names a size that the file cannot be the start of.
AnswerOutcome decide_refused_range(const HttpAnswer& answer, int64_t requestedOffset) {
    AnswerOutcome outcome;
    outcome.resuming = 1;
    outcome.result = HttpResult::failed;
    if (!answer.unreadableRange.empty()) {
        return unreadable(outcome, answer.unreadableRange);
    }
    if (IsCompleteFileAnswer(answer, requestedOffset)) {
        outcome.result = HttpResult::bodyFollows;
        outcome.fileSize = requestedOffset;
    } else if (answer.contentRange.present && answer.contentRange.total >= 0) {
        outcome.partialWrong = true;
    } else {
        outcome.askWhole = true;
    }
    return outcome;
}

AnswerOutcome decide_error(const HttpAnswer& answer, int64_t requestedOffset) {
    if (answer.statusCode == 416 && requestedOffset > 0) {
        return decide_refused_range(answer, requestedOffset);
    }
    AnswerOutcome outcome;
    outcome.resuming = requestedOffset > 0 ? 1 : 0;
    outcome.markNoSuchFile = true;
    outcome.result = answer.statusCode == 404 ? HttpResult::notFound : HttpResult::failed;
    return outcome;
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_scheme_char(char c) {
    return is_letter(c) || is_digit(c) || c == '+' || c == '-' || c == '.';
}

// A letter, then letters, digits, '+', '-' or '.' up to a ':', so "file.zip" and "/a:b" stay relative.
bool has_scheme(std::string_view location) {
    size_t colon = location.find(':');
    if (colon == std::string_view::npos || colon == 0 || !is_letter(location.front())) {
        return false;
    }
    std::string_view scheme = location.substr(0, colon);
    return std::all_of(scheme.begin(), scheme.end(), is_scheme_char);
}

}  // namespace

HttpStatusClass ClassOfStatus(int statusCode) {
    if (statusCode < 100 || statusCode > 599) {
        return HttpStatusClass::Unreadable;
    }
    if (statusCode < 200) {
        return HttpStatusClass::Informational;
    }
    if (statusCode < 300) {
        return HttpStatusClass::Success;
    }
    return statusCode < 400 ? HttpStatusClass::Redirection : HttpStatusClass::Error;
}

HttpAnswer ParseHttpHeader(std::string_view header) {
    const std::vector<std::string_view> lines = split_lines(header);
    HttpAnswer answer;
    answer.statusCode = lines.empty() ? 0 : read_status_code(lines.front());
    answer.statusClass = ClassOfStatus(answer.statusCode);
    for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
        read_field(lines[i], answer);
    }
    prefer_chunks(answer);
    return answer;
}

ContentRange ParseContentRange(std::string_view value) {
    ContentRange range;
    if (!starts_with_lower(value, "bytes") || value.size() == 5 || !is_blank(value[5])) {
        return range;
    }
    std::string_view rest = trim_blanks(value.substr(5));
    bool unsatisfied = take_char(rest, '*');
    if (!unsatisfied && !(read_number(rest, range.start) && take_char(rest, '-') &&
                          read_number(rest, range.end) && range.start <= range.end)) {
        return ContentRange{};
    }
    if (!take_char(rest, '/')) {
        return ContentRange{};
    }
    bool totalKnown = !take_char(rest, '*');
    if ((totalKnown && !read_number(rest, range.total)) || !trim_blanks(rest).empty() ||
        (unsatisfied && !totalKnown)) {
        return ContentRange{};
    }
    range.present = true;
    return range;
}

bool IsCompleteFileAnswer(const HttpAnswer& answer, int64_t localSize) {
    const ContentRange& range = answer.contentRange;
    return answer.statusCode == 416 && localSize > 0 && range.present && range.start < 0 &&
           range.total == localSize;
}

AnswerOutcome DecideAnswer(const HttpAnswer& answer, int64_t requestedOffset) {
    AnswerOutcome outcome;
    outcome.resuming = requestedOffset > 0 ? 1 : 0;
    if (answer.conflictingLengths) {
        outcome.result = HttpResult::failed;
        return outcome;
    }
    switch (answer.statusClass) {
        case HttpStatusClass::Success:
            return decide_success(answer, requestedOffset);
        case HttpStatusClass::Redirection:
            outcome.result = answer.hasLocation ? HttpResult::redirected : HttpResult::failed;
            outcome.markNoSuchFile = !answer.hasLocation;
            return outcome;
        case HttpStatusClass::Error:
            return decide_error(answer, requestedOffset);
        case HttpStatusClass::Informational:  // passed over by AnswerReader
        case HttpStatusClass::Unreadable:
            break;
    }
    outcome.result = HttpResult::failed;
    return outcome;
}

std::string ResolveLocation(std::string_view location, std::string_view currentUrl) {
    if (location.empty() || has_scheme(location)) {
        return std::string(location);
    }
    currentUrl = currentUrl.substr(0, currentUrl.find_first_of("\r\n"));
    size_t colon = currentUrl.find(':');
    size_t slash = colon == std::string_view::npos
                       ? std::string_view::npos
                       : currentUrl.find('/', std::min(colon + 3, currentUrl.size()));
    if (slash == std::string_view::npos) {
        return std::string(location);
    }
    if (location.substr(0, 2) == "//") {
        return std::string(currentUrl.substr(0, colon + 1)) + std::string(location);
    }
    std::string origin(currentUrl.substr(0, slash));
    if (location.front() == '/') {
        return origin + std::string(location);
    }
    std::string_view path = currentUrl.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
    if (location.front() == '?') {
        return origin + std::string(path) + std::string(location);
    }
    return origin + std::string(path.substr(0, path.rfind('/') + 1)) + std::string(location);
}
