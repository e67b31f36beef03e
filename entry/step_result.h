// What a step of a transfer returns: go on, or the entry's outcome with its first cause. The step
// that knows why it failed says so; a step above it that only knows "it failed" returns that result.
#pragma once

#include <string>
#include <utility>

#include "entry/entry_outcome.h"

struct StepResult {
    EntryOutcome outcome{};  // Outcome::none: the step went well
    // The connection broke off or its wait stalled: the steps above stop without saying more.
    bool connectionLost = false;
    // The step knew that it failed, maybe why, but not what that makes of the entry: its caller
    // names the outcome (a lost connection's status depends on the phase it broke in).
    bool statusOpen = false;

    static StepResult goOn() { return {}; }
    static StepResult Failed(EntryStatus status, std::string reason = "", bool takeAgain = false) {
        return {EntryOutcome{Outcome::failed, status, takeAgain, std::move(reason)}};
    }
    static StepResult ConnectFailed(std::string reason = "") {
        return {EntryOutcome{Outcome::connectFailed, STATUS_CONNECT_FAILED, false, std::move(reason)}};
    }
    static StepResult LostConnection(std::string reason = "") {
        return {EntryOutcome{Outcome::failed, STATUS_LOST_CONNECTION, false, std::move(reason)}, true, true};
    }
    static StepResult Failure(std::string reason = "") {
        return {EntryOutcome{Outcome::failed, STATUS_LOST_CONNECTION, false, std::move(reason)}, false, true};
    }
    static StepResult Cancelled() { return {EntryOutcome{Outcome::cancelled}}; }

    bool ok() const { return outcome.kind == Outcome::none; }

    // The outcome a caller gives a failure whose step left it open; any other result stays as it is.
    StepResult named(Outcome kind, EntryStatus status) const {
        if (!statusOpen) {
            return *this;
        }
        return {EntryOutcome{kind, status, outcome.takeAgain, outcome.reason}};
    }
};

// Two causes of one entry's end, `first` found first: it counts, and `later` adds only an outcome
// where `first` left it open (or found none), and its wish to be taken again.
inline StepResult FirstCause(StepResult first, StepResult later) {
    std::string reason = first.outcome.reason.empty() ? later.outcome.reason : first.outcome.reason;
    if (first.ok() || first.statusOpen) {
        first = later;
    } else {
        first.outcome.takeAgain = first.outcome.takeAgain || later.outcome.takeAgain;
    }
    first.outcome.reason = std::move(reason);
    return first;
}

// A step that also yields a value (a count, a reply): the value counts only while the result is ok.
template <typename T>
struct Stepped {
    T value{};
    StepResult result{};

    bool ok() const { return result.ok(); }
};
