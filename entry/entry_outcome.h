// How the transfer of one entry ended, and the one function that acts on it.
#pragma once

#include <string>

#include "entry/status_words.h"
#include "platform/types.h"
#include "resources/ids.h"

enum class Outcome : int {
    none,           // nothing decided yet: the transfer goes on
    done,           // all data moved: logged, removed from list and file
    fileExists,     // the local file is complete already: removed without a log record
    failed,         // marked with `status`; taken again from zero when `takeAgain`
    connectFailed,  // marked with `status`
    redirected,     // the entry holds the URL the server pointed at: taken again
    cancelled,      // marked "User_cancelled" (when an entry was taken) and the run ends
    badUrl,         // marked "Bad_URL"; the walk that found it goes on by itself
};

// Where a redirected entry goes: the URL as the list shows it, as its record keeps it (the password
// in the clear), and the record's directory.
struct RedirectTarget {
    std::string displayUrl;
    std::string storedUrl;
    std::string directory;
};

struct EntryOutcome {
    Outcome kind = Outcome::none;
    EntryStatus status = STATUS_LOST_CONNECTION;
    bool takeAgain = false;
    // Why, in words: the server's status line or reply, or the socket error. Empty when not known.
    std::string reason{};
    // For Outcome::redirected: the URL the entry now holds; none keeps the entry as it is.
    RedirectTarget redirect{};
};

struct Transfer;

// Posts the outcome, for steps that end inside another one's message loop: the transfer keeps it
// (the first one posted counts) and UM_TRANSFER_DONE carries the transfer's serial, by which the run
// finds the transfer again, or none when it has ended since.
void PostOutcome(Transfer& transfer, EntryOutcome outcome);
