// The texts of a list entry, its QueueLine in the main list and its QueueRecord in the queue file,
// and the operations that add entries and mark them with a status.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "entry/entry_outcome.h"
#include "entry/status_words.h"
#include "platform/kernel/kernel.h"
#include "url/url.h"

// ReadFileLine takes at most 1023 bytes per line, so a record keeps at most 1021 before its CR LF.
constexpr size_t MAX_QUEUE_LINE = 1023;
constexpr size_t MAX_QUEUE_RECORD = 1021;

struct QueueLineFields {
    std::string date;
    std::string time;
    std::string status;
    std::string url;  // display form
};

struct QueueRecordFields {
    std::string date;
    std::string time;
    std::string directory;
    std::string status;
    std::string storedUrl;  // without the line end
};

// Reads a list text: date, time, status and the rest as the URL.
void SplitQueueLine(std::string_view text, QueueLineFields& fields);
// Reads a record. The status is the first blank-preceded status text, so a directory may hold
// underscores and blanks; a record without a status text yields only date and time.
void SplitQueueLine(std::string_view text, QueueRecordFields& fields);

// "MM/DD/YY HH:MM"
std::string DateStamp(const LocalTime& time);

// Date and time, tab, status, tab, display URL.
std::string MakeQueueLine(const std::string& stamp, const std::string& status, const std::string& displayUrl);
// The record as added: stamp, tab, directory, space, status, tab, stored URL ending in CR LF.
std::string MakeQueueRecord(const std::string& stamp, const std::string& directory, const std::string& status,
                            const std::string& storedUrl);
// The record after a status change, "%s %s %s %s %s\r\n"; `status` ends in a tab.
std::string MakeRewrittenRecord(const QueueRecordFields& fields, const std::string& status);

// True when an entry with this directory and stored URL (with or without CR LF) keeps within the
// file's line limit with any status it may get, and reads back as written.
bool FitsQueueFile(const std::string& directory, const std::string& storedUrl);

// Send mode: the local directory (ending in '\') that the next AddQueueEntry records.
void SetNewEntryDirectory(const std::string& directory);

// Adds an "Awaiting_command" entry for a URL that ParseUrl has just accepted: `displayUrl` to the list,
// `url.storedForm` to the queue file of `mode`. -1, adding nothing, when the entry cannot be kept in the file
// format (too long, or a directory that would not read back); callers treat that as a bad URL.
int AddQueueEntry(const std::string& displayUrl, const ParsedUrl& url, int mode);

// Entry `index` becomes a new "Awaiting_command" entry for the URL a redirect pointed at: its
// display form in the list, its stored form and directory in the queue file of `mode`.
void RedirectEntry(int index, const RedirectTarget& target, int mode);

// Gives entry `index` a new status in the list and in the queue file; codes 0 and 1 carry
// `percentDone`. Nothing happens when that index is not a list entry.
void SetEntryStatus(int index, EntryStatus code, unsigned percentDone, int mode);
