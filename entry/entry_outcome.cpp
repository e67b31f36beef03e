/*
 * Keeps the first outcome posted in the transfer and tells the main window by message, so the
 * caller's own steps can unwind first.
 */
#include "entry/entry_outcome.h"

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "windows/main_windows.h"

void PostOutcome(Transfer& transfer, EntryOutcome outcome) {
    const WPARAM code = outcome.kind == Outcome::cancelled       ? TR_CANCELLED
                        : outcome.kind == Outcome::connectFailed ? TR_CONNECT_FAILED
                                                                 : TR_ENTRY_FAILED;
    // The first reason posted counts, even when a later post brings the outcome.
    const std::string reason = transfer.posted.reason.empty() ? outcome.reason : transfer.posted.reason;
    if (transfer.posted.kind == Outcome::none) {
        transfer.posted = outcome;
    }
    // A later post can supply a reason the first one lacked: "failed" without words, then
    // "cancelled" with some, stays "failed" with those words.
    transfer.posted.reason = reason;
    PostMessage(mainWindow, UM_TRANSFER_DONE, code, transfer.entrySerial);
}
