/*
 * Builds and parses the two text forms of an entry: the list line, and the file record, which also
 * holds a directory. A directory may contain blanks, so the record parser takes the first later
 * word that is a status text as the directory's end. Some directories are therefore ambiguous, and
 * FitsQueueFile rejects them by building the added and the rewritten record and parsing both back.
 */
#include "queue/queue_line.h"

#include <algorithm>
#include <cstdio>

#include "entry/status_words.h"
#include "url/url.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The characters from `pos` up to the next blank or the end; `pos` then steps over that one blank.
std::string take_field(std::string_view text, size_t& pos) {
    size_t end = pos;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    std::string field(text.substr(pos, end - pos));
    // The cap keeps `pos` within the text, so the callers' substr(pos) cannot throw; once the text
    // is used up, further fields come out empty.
    pos = std::min(end + 1, text.size());
    return field;
}

// Where the status text starts in the part of a record after the time, or npos.
size_t find_status(std::string_view rest, size_t& length) {
    for (size_t p = 1; p < rest.size(); ++p) {
        if (!is_blank(rest[p - 1]) || is_blank(rest[p])) {
            continue;
        }
        size_t end = p;
        while (end < rest.size() && !is_blank(rest[end])) {
            ++end;
        }
        if (IsStatusText(rest.substr(p, end - p))) {
            length = end - p;
            return p;
        }
        p = end;
    }
    return std::string_view::npos;
}

std::string without_line_end(const std::string& text) {
    return text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text;
}

// The line end comes off first, since it would otherwise be parsed as part of the URL and the
// comparison would fail.
bool reads_back(const std::string& record, const std::string& directory, const std::string& url) {
    QueueRecordFields fields;
    SplitQueueLine(without_line_end(record), fields);
    return fields.directory == directory && fields.storedUrl == url;
}

}  // namespace

void SplitQueueLine(std::string_view text, QueueLineFields& fields) {
    fields = QueueLineFields();
    size_t pos = 0;
    fields.date = take_field(text, pos);
    fields.time = take_field(text, pos);
    fields.status = take_field(text, pos);
    fields.url = std::string(text.substr(pos));
    TrimLeadingBlanks(fields.date);
    TrimLeadingBlanks(fields.time);
    TrimLeadingBlanks(fields.url);
}

void SplitQueueLine(std::string_view text, QueueRecordFields& fields) {
    fields = QueueRecordFields();
    size_t pos = 0;
    fields.date = take_field(text, pos);
    fields.time = take_field(text, pos);
    TrimLeadingBlanks(fields.date);
    TrimLeadingBlanks(fields.time);
    std::string_view rest = text.substr(pos);
    size_t length = 0;
    size_t status = find_status(rest, length);
    if (status == std::string_view::npos) {
        return;
    }
    fields.directory = std::string(rest.substr(0, status - 1));
    fields.status = std::string(rest.substr(status, length));
    // When the status ends the record, the position behind its separator would be one past the end
    // and substr would throw; the cap gives an empty URL instead.
    size_t url = std::min(status + length + 1, rest.size());
    fields.storedUrl = std::string(rest.substr(url));
    TrimLeadingBlanks(fields.directory);
    TrimLeadingBlanks(fields.storedUrl);
}

std::string DateStamp(const LocalTime& time) {
    char stamp[32];
    // Two digits per field, so 2007 % 100 = 7 prints as "07" and the stamp has the 14 characters
    // that FitsQueueFile counts for it.
    std::snprintf(stamp, sizeof stamp, "%2.2d/%2.2d/%2.2d %2.2d:%2.2d", time.month, time.day, time.year % 100,
                  time.hour, time.minute);
    return stamp;
}

std::string MakeQueueLine(const std::string& stamp, const std::string& status,
                          const std::string& displayUrl) {
    return stamp + "\t" + status + "\t" + displayUrl;
}

std::string MakeQueueRecord(const std::string& stamp, const std::string& directory, const std::string& status,
                            const std::string& storedUrl) {
    return stamp + "\t" + directory + " " + status + "\t" + storedUrl;
}

std::string MakeRewrittenRecord(const QueueRecordFields& fields, const std::string& status) {
    // The tab in `status` and the space after it leave two blanks before the URL; the parser steps
    // over the first and trims the second.
    return fields.date + " " + fields.time + " " + fields.directory + " " + status + " " + fields.storedUrl +
           "\r\n";
}

bool FitsQueueFile(const std::string& directory, const std::string& storedUrl) {
    // A NUL from a server (a Location) would cut the record where the file's reader meets it.
    constexpr std::string_view LINE_BREAKS("\r\n\0", 3);
    std::string url = without_line_end(storedUrl);
    if (url.find_first_of(LINE_BREAKS) != std::string::npos ||
        directory.find_first_of(LINE_BREAKS) != std::string::npos) {
        return false;
    }
    const std::string stamp = "00/00/00 00:00";
    // No status text is longer than a Lost_Connection with its percentage.
    const std::string longest = StatusText(STATUS_LOST_CONNECTION, 100);
    std::string added = MakeQueueRecord(stamp, directory, StatusWords[STATUS_AWAITING_COMMAND], url + "\r\n");
    QueueRecordFields fields{"00/00/00", "00:00", directory, std::string(), url};
    std::string rewritten = MakeRewrittenRecord(fields, longest + "\t");
    // The limit excludes the CR LF, hence the 2 taken off. Reading back rejects a directory such
    // as "D:\old Awaiting_command \", which would come back as "D:\old".
    return rewritten.size() - 2 <= MAX_QUEUE_RECORD &&
           MakeQueueLine(stamp, longest, url).size() <= MAX_QUEUE_LINE && reads_back(added, directory, url) &&
           reads_back(rewritten, directory, url);
}
