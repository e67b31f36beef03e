// The words that tell the user how an entry fared, indexed by EntryStatus.
#pragma once

#include <string>
#include <string_view>

enum EntryStatus : int {
    STATUS_USER_CANCELLED = 0,
    STATUS_LOST_CONNECTION = 1,
    STATUS_NO_SUCH_FILE = 2,
    STATUS_AWAITING_COMMAND = 3,
    STATUS_BAD_URL = 4,
    STATUS_NO_SUCH_SITE = 5,
    STATUS_CONNECT_FAILED = 6,
    STATUS_SCHEDULED = 7,
    STATUS_CHECKSUM_MISMATCH = 8,
};

constexpr int STATUS_WORD_COUNT = 9;
extern const char* const StatusWords[STATUS_WORD_COUNT];

// The word of `code`, for codes 0 and 1 followed by the percentage suffix "_(045%)"; empty for a
// code outside the table.
std::string StatusText(EntryStatus code, unsigned percentDone);

// True when `token` is a status text as StatusText writes it (also "Scheduled_(hh:mm)").
bool IsStatusText(std::string_view token);
