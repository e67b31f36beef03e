/*
 * Records how entries end and words it for the list and the run's summary. ReportEntryEnd takes
 * the URL from the list line and files the end in runEnds and its wording in lastReasons, which
 * LastReason and RunSummary read back. StartRunTally has to come first in a run: it sets the mode
 * behind "sent" or "received" and the tick RunDuration counts from.
 */
#include "transfer/entry_ends.h"

#include <map>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "settings/transfer_mode.h"
#include "windows/main_windows.h"

namespace {

// RunSummary uses these values as indexes into its four counters, so the order matters and a new
// end needs a counter there.
enum class End { moved, failed, alreadyThere, cancelled };

std::map<std::string, std::string> lastReasons;
// By URL, so an entry that fails a pass and comes through on a repeat pass counts once, as moved.
std::map<std::string, End> runEnds;
int runMode = MODE_RECEIVE;
DWORD runStart = 0;

End end_of(Outcome kind) {
    switch (kind) {
        case Outcome::done:
            return End::moved;
        case Outcome::fileExists:
            return End::alreadyThere;
        case Outcome::cancelled:
            return End::cancelled;
        default:
            return End::failed;
    }
}

std::string reason_of(const EntryOutcome& outcome, End end) {
    switch (end) {
        case End::moved:
            return runMode == MODE_SEND ? "Sent" : "Received";
        case End::alreadyThere:
            return "Already there";
        case End::cancelled:
            return StatusWords[STATUS_USER_CANCELLED];
        case End::failed:
            break;
    }
    // Failures alone get this far; a bad URL without a reason takes its own status word, whatever
    // status the outcome carries.
    if (!outcome.reason.empty()) {
        return outcome.reason;
    }
    return StatusWords[outcome.kind == Outcome::badUrl ? STATUS_BAD_URL : outcome.status];
}

void add_part(std::string& summary, int count, const char* words) {
    if (count == 0) {
        return;
    }
    if (!summary.empty()) {
        summary += ", ";
    }
    summary += std::to_string(count) + " " + words;
}

}  // namespace

void StartRunTally(int mode) {
    runEnds.clear();
    runMode = mode;
    runStart = GetTickCount();
}

void ReportEntryEnd(int index, const EntryOutcome& outcome) {
    // A redirected entry is still under way and is counted when its new URL ends.
    if (index < 0 || outcome.kind == Outcome::none || outcome.kind == Outcome::redirected) {
        return;
    }
    QueueLineFields fields;
    SplitQueueLine(list_box_text(queueList, index), fields);
    if (fields.url.empty()) {
        return;
    }
    const End end = end_of(outcome.kind);
    // Two lines with the same URL share this key, so they count once, by the later end.
    runEnds[fields.url] = end;
    lastReasons[fields.url] = reason_of(outcome, end);
}

std::string LastReason(const std::string& url) {
    const auto found = lastReasons.find(url);
    return found == lastReasons.end() ? std::string() : found->second;
}

std::string RunSummary() {
    int counts[4] = {};
    for (const auto& [url, end] : runEnds) {
        counts[static_cast<int>(end)] += 1;
    }
    std::string summary;
    add_part(summary, counts[0], runMode == MODE_SEND ? "sent" : "received");
    add_part(summary, counts[1], "failed");
    add_part(summary, counts[2], "already there");
    add_part(summary, counts[3], "cancelled");
    return summary.empty() ? (runMode == MODE_SEND ? "0 sent" : "0 received") : summary;
}

unsigned long RunDuration() {
    // Unsigned, so a tick counter that wraps does no harm: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return GetTickCount() - runStart;
}
