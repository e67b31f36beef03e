#include "app/batch/entry_report.h"

#include <array>

#include "queue/queue_line.h"

namespace {

std::string key_of(const QueueLineFields& fields) {
    return fields.date + " " + fields.time + "\t" + fields.url;
}

std::string with_reason(const std::string& words, const std::string& reason) {
    return reason.empty() ? words : words + " (" + reason + ")";
}

}  // namespace

bool IsRoutineStatus(const std::string& status) {
    static const std::array<const char*, 12> ROUTINE{"",
                                                     "Waiting...",
                                                     "Resolving address..",
                                                     "Connecting..",
                                                     "Connecting",
                                                     "Receiving",
                                                     "Sending",
                                                     "Sending username",
                                                     "Sending password",
                                                     "Waiting for file..",
                                                     "Waiting to send..",
                                                     "Done"};
    for (const char* routine : ROUTINE) {
        if (status == routine) {
            return true;
        }
    }
    return false;
}

EntryReport ReportEntry(const EntryEnding& ending) {
    QueueLineFields before;
    SplitQueueLine(ending.lineBefore, before);
    EntryReport report{EntryEnd::failed, "", key_of(before)};
    const std::string name = before.url + ": ";
    if (!ending.lineAfter) {
        if (ending.reason == "File Exists") {
            report.end = EntryEnd::skipped;
            report.line = name + "skipped: File Exists, already in " + ending.savedAs;
        } else if (ending.sending) {
            report.end = EntryEnd::sent;
            report.line = name + "sent";
        } else {
            report.end = EntryEnd::received;
            // A checked digest is named: "received, sha256 verified, saved as FILE".
            const bool verified = ending.reason.ends_with(" verified");
            report.line =
                name + "received, " + (verified ? ending.reason + ", " : "") + "saved as " + ending.savedAs;
        }
        return report;
    }
    QueueLineFields after;
    SplitQueueLine(*ending.lineAfter, after);
    if (key_of(after) != report.key || after.status == "Awaiting_command") {
        // A redirection put the new URL in its place; the run takes it again.
        report.end = EntryEnd::takenAgain;
        return report;
    }
    const std::string reason = IsRoutineStatus(ending.reason) ? "" : ending.reason;
    report.line = name + with_reason("failed: " + after.status, reason);
    return report;
}
