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

struct EntryOutcome {
    Outcome kind = Outcome::none;
    EntryStatus status = STATUS_LOST_CONNECTION;
    bool takeAgain = false;
    // Why, in words: the server's status line or reply, or the socket error. Empty when not known.
    std::string reason{};
};

// Keeps the first cause found for the current entry: a step deep in a protocol knows why it failed
// ("No_such_file"), the step above it only that it did. The entry ends with it when its step returns.
void NoteOutcome(EntryOutcome outcome);
// Keeps the first reason found for the current entry, for the outcome it ends with.
void NoteReason(const std::string& reason);
// What has been noted for the current entry, Outcome::none when nothing.
EntryOutcome NotedOutcome();

// Posts the outcome, for steps that end inside another one's message loop; its reason is noted, since
// the message carries no text.
void PostOutcome(EntryOutcome outcome);
// UM_TRANSFER_DONE's parameters as PostOutcome wrote them.
EntryOutcome OutcomeFromMessage(WPARAM wParam, LPARAM lParam);
// False for an outcome posted for an entry that has ended since: it may not end the entry after it.
// A cancel always counts, since it ends the run, not an entry.
bool OutcomeIsCurrent(WPARAM wParam, LPARAM lParam);
