/*
 * Writes an entry's outcome as a single word and recognises such words again. StatusText takes the
 * word from the table and adds a percentage for two of the codes; IsStatusText tries the table's
 * words, then the scheduled pattern. Both read the same table, whose order must follow
 * EntryStatus, since the codes index it.
 */
#include "entry/status_words.h"

#include <algorithm>
#include <cstdio>

const char* const StatusWords[STATUS_WORD_COUNT] = {
    "User_Cancelled", "Lost_Connection", "No_such_file",      "Awaiting_command",  "Bad_URL_specified",
    "No_such_site",   "Connect_Failed",  "Scheduled_(00:00)", "Checksum_mismatch",
};

namespace {

bool has_percentage(int code) {
    return code == STATUS_USER_CANCELLED || code == STATUS_LOST_CONNECTION;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "_(" digits "%)"
bool is_percentage_suffix(std::string_view text) {
    // Five characters make the shortest suffix, with one digit: "_(5%)". The length test also
    // keeps the two ends from overlapping.
    if (text.size() < 5 || text.substr(0, 2) != "_(" || text.substr(text.size() - 2) != "%)") {
        return false;
    }
    for (char c : text.substr(2, text.size() - 4)) {
        if (!is_digit(c)) {
            return false;
        }
    }
    return true;
}

// "Scheduled_(hh:mm)" with any time in place of 00:00.
bool is_scheduled_text(std::string_view token) {
    std::string_view pattern = StatusWords[STATUS_SCHEDULED];
    if (token.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < token.size(); ++i) {
        // A 0 in the pattern stands for any digit, so "Scheduled_(23:45)" passes, and so does
        // "Scheduled_(99:99)".
        bool same = pattern[i] == '0' ? is_digit(token[i]) : token[i] == pattern[i];
        if (!same) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string StatusText(EntryStatus code, unsigned percentDone) {
    if (code < 0 || code >= STATUS_WORD_COUNT) {
        return std::string();
    }
    std::string text = StatusWords[code];
    if (has_percentage(code)) {
        char suffix[16];
        // The cap keeps the number at three digits: 45 gives "_(045%)", 250 gives "_(100%)".
        std::snprintf(suffix, sizeof suffix, "_(%3.3u%%)", std::min(percentDone, 100u));
        text += suffix;
    }
    return text;
}

bool IsStatusText(std::string_view token) {
    for (int code = 0; code < STATUS_WORD_COUNT; ++code) {
        std::string_view word = StatusWords[code];
        if (token == word) {
            return true;
        }
        if (has_percentage(code) && token.starts_with(word) &&
            is_percentage_suffix(token.substr(word.size()))) {
            return true;
        }
    }
    return is_scheduled_text(token);
}
