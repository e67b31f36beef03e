#include "entry/entry_outcome.h"

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "windows/main_windows.h"

void NoteOutcome(Transfer& transfer, EntryOutcome outcome) {
    EntryOutcome& noted = transfer.noted;
    std::string reason = noted.reason.empty() ? outcome.reason : noted.reason;
    if (noted.kind == Outcome::none) {
        noted = outcome;
    } else {
        noted.takeAgain = noted.takeAgain || outcome.takeAgain;
    }
    noted.reason = std::move(reason);
}

void NoteReason(Transfer& transfer, const std::string& reason) {
    if (transfer.noted.reason.empty()) {
        transfer.noted.reason = reason;
    }
}

EntryOutcome NotedOutcome(const Transfer& transfer) {
    return transfer.noted;
}

void PostOutcome(Transfer& transfer, EntryOutcome outcome) {
    if (!outcome.reason.empty()) {
        NoteReason(transfer, outcome.reason);
    }
    const WPARAM code = outcome.kind == Outcome::cancelled       ? TR_CANCELLED
                        : outcome.kind == Outcome::connectFailed ? TR_CONNECT_FAILED
                                                                 : TR_ENTRY_FAILED;
    // The reason is noted above, where the first one found counts.
    if (transfer.posted.kind == Outcome::none) {
        transfer.posted = EntryOutcome{outcome.kind, outcome.status, outcome.takeAgain, "", outcome.redirect};
    }
    PostMessage(mainWindow, UM_TRANSFER_DONE, code, transfer.entrySerial);
}
