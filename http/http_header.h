// The header of an HTTP answer and what it means for the transfer that asked for it. Everything here
// works on text and values; reading the socket and the work file is the caller's part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "url/url.h"

// What reading an answer came to.
enum class HttpResult {
    redirected,   // 3xx with a Location: the entry now holds the new URL
    bodyFollows,  // 2xx, or a complete file (see DecideAnswer)
    abandoned,    // cancelled, or the work file could not be examined
    failed,
    notFound,
};

enum class HttpStatusClass { Unreadable, Informational, Success, Redirection, Error };

struct ContentRange {
    bool present = false;
    int64_t start = -1;  // -1 for "bytes */N", the answer of an unsatisfiable range
    int64_t end = -1;
    int64_t total = -1;  // -1 when the server writes '*'
};

struct HttpAnswer {
    int statusCode = 0;  // 0 when the status line does not read as a word and a code 100-599
    HttpStatusClass statusClass = HttpStatusClass::Unreadable;
    int64_t contentLength = -1;       // -1 without a readable Content-Length line, or with chunks
    bool conflictingLengths = false;  // Content-Length lines that disagree: the length is unknowable
    std::string unreadableLength;     // the first Content-Length line whose value is no 64-bit size
    ContentRange contentRange;
    std::string unreadableRange;  // a Content-Range line that does not read as a range of sizes
    bool chunked = false;         // Transfer-Encoding ends in "chunked": the body comes in chunks
    bool hasLocation = false;
    std::string location;       // the value as received, without surrounding blanks
    UrlDigest digest;           // the file's digest by Repr-Digest, else by Digest; none when neither reads
    bool digestIsRepr = false;  // the newer field gave it, which an older one beside it does not replace
    int64_t lastModified = -1;  // Last-Modified in seconds since 1970, -1 without a readable one
    bool hasDisposition = false;
    std::string dispositionName;  // the first Content-Disposition's file name; empty without one
};

// Reads the status line and the header lines of one answer's header (AnswerReader finds where it
// ends). Field names match in any letter case; only the lines before the first empty line count.
HttpAnswer ParseHttpHeader(std::string_view header);

// Unreadable outside 100-599.
HttpStatusClass ClassOfStatus(int statusCode);

// "bytes S-E/N", "bytes */N" or "bytes S-E/*"; not present when the value reads otherwise.
ContentRange ParseContentRange(std::string_view value);

// A ranged request answered 416 "bytes */N" with N equal to the local size: the file is complete.
bool IsCompleteFileAnswer(const HttpAnswer& answer, int64_t localSize);

// What the transfer does with an answer.
struct AnswerOutcome {
    HttpResult result = HttpResult::failed;
    bool markNoSuchFile = false;  // the entry gets the status word "No_such_file"
    int16_t resuming = 0;         // the body continues the local file at requestedOffset
    int64_t fileSize = -1;        // size of the whole file; -1 keeps the transfer's value
    // A failed answer that shows the local file is not the start of the remote one: it is emptied
    // and the entry taken again from the start. Any other failure keeps it.
    bool partialWrong = false;
    // A ranged request refused without the size: the entry is taken again without a range, to
    // learn the size from that answer before anything is written.
    bool askWhole = false;
    // The header line whose figures failed the answer: they do not read as sizes.
    std::string unreadableField;
};

// `requestedOffset` is the offset asked for with Range (0 when none was sent). The cases:
// - Content-Length lines that disagree: failed.
// - A Content-Length that is no size fails a 2xx, a Content-Range that is none a 206 or 416, with
//   unreadableField set.
// - 3xx: redirected with a Location, otherwise failed and "No_such_file".
// - 2xx: the body follows. A Content-Length gives the size; a 206 takes it from Content-Range, or
//   the length plus the offset. A 206 that does not start at the offset asked for fails and proves
//   the local file wrong; one whose range does not run to its total, or whose length is not that of
//   its range, fails. Any other 2xx starts the file anew.
// - 416 whose "bytes */N" equals the offset asked for: the body follows with fileSize N and
//   resuming set, which the target preparation takes for "File Exists"; another N fails and proves
//   the local file wrong; a 416 without N fails and asks for the whole file.
// - 400 and above: "No_such_file", not found for 404, failed otherwise.
// - An unreadable status line: failed.
AnswerOutcome DecideAnswer(const HttpAnswer& answer, int64_t requestedOffset);

// The absolute URL a Location points at: an absolute URL stays as it is; "//host/p", "/p", "?q" and
// "name" are resolved against `currentUrl` (undecoded, as stored), keeping its user and password
// for the same host. A `currentUrl` without scheme and host part leaves the location unchanged.
std::string ResolveLocation(std::string_view location, std::string_view currentUrl);
