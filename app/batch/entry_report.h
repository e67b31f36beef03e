// The final line of an entry in a batch run, read from what a user of the window would see: the
// entry's list line before and after, and the progress window's last word on it.
#pragma once

#include <optional>
#include <string>

enum class EntryEnd { received, sent, skipped, failed, takenAgain };

struct EntryEnding {
    bool sending = false;
    std::string lineBefore;                // the entry's list line when the run took it
    std::optional<std::string> lineAfter;  // the same entry's line now; none when it left the list
    std::string reason;                    // the progress window's last status text that tells why
    std::string savedAs;                   // a download's local file
};

struct EntryReport {
    EntryEnd end;
    std::string line;  // empty for an entry taken again, which has not ended
    std::string key;   // the same for the same entry across passes: its stamp and URL
};

// The status texts a transfer shows on its way; only the others say why it stopped.
bool IsRoutineStatus(const std::string& status);

EntryReport ReportEntry(const EntryEnding& ending);
