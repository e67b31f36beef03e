#include "transfer/finish_entry.h"
#include "transfer/run.h"

#include "entry/transfer.h"
#include "entry/transfer_progress.h"
#include "platform/core/user.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "transfer/connection_events.h"
#include "transfer/entry_ends.h"
#include "transfer/run_commands.h"
#include "windows/main_windows.h"

namespace {

int list_count() {
    return static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
}

void post_next_entry() {
    PostMessage(mainWindow, WM_COMMAND, NextEntryCommand(), 0);
}

// The next entry, or the end of the list, where the repeat passes begin.
void go_on() {
    const int count = list_count();
    if (count > run.walkIndex) {
        post_next_entry();
    } else if (count > 0) {
        PostMessage(mainWindow, UM_TRANSFER_DONE, TR_END_OF_LIST, 0);
    } else {
        EndRun();
    }
}

// The file first, so that a list shown without the entry never stands for a file that still holds
// it; the log record goes with it (RemoveFinishedRecord orders the writes for a crash). A file that
// cannot be written ("File open error" is shown) keeps the entry in both and ends the run, rather
// than walking on with list and file out of step; nothing is logged for it then.
bool remove_record(int index, bool logged) {
    if (RemoveFinishedRecord(index, run.mode, logged) < 0) {
        EndRun();
        return false;
    }
    return true;
}

void remove_list_entry(int index) {
    SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    run.walkIndex = index;
}

// Entries the walk has passed over and left in the list: those that failed.
bool failed_entries_remain() {
    for (int i = 0; i < list_count(); ++i) {
        if (run.walkAll || SendMessage(queueList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            return true;
        }
    }
    return false;
}

int repeat_limit() {
    return run.mode == MODE_RECEIVE ? settings.CycleDownload : settings.CycleUpload;
}

void after_success(Transfer& transfer) {
    if (list_count() > run.walkIndex) {
        transfer.fileSize = 0;
        UpdateProgress(transfer, run.mode);
        post_next_entry();
        return;
    }
    // A successful last entry ends the pass, not the run: failed entries before it get their
    // repeat passes like those of a pass that ends on a failure.
    if (failed_entries_remain() && run.cycleCount < repeat_limit()) {
        PostMessage(mainWindow, UM_TRANSFER_DONE, TR_END_OF_LIST, 0);
        return;
    }
    transfer.report->status("Done");
    ShowRunEnd();
}

void mark_entry(Transfer& transfer, int index, EntryStatus status) {
    SetEntryStatus(index, status, transfer.percentDone, run.mode);
}

// The window's status line tells why the entry failed, as the server or the socket said it.
void mark_failed_entry(Transfer& transfer, int index, const EntryOutcome& outcome) {
    mark_entry(transfer, index, outcome.status);
    if (!outcome.reason.empty()) {
        transfer.report->failureReason(outcome.reason);
    }
}
}  // namespace

void FinishEntry(Transfer& transfer, EntryOutcome outcome) {
    if (!RunIsOpen()) {
        return;  // the run has ended
    }
    const bool cancel = outcome.kind == Outcome::cancelled;
    const int index = transfer.entryIndex;
    if ((transfer.cancelRequested && !cancel) || (index < 0 && !cancel)) {
        return;
    }
    ReportEntryEnd(index, outcome);
    transfer.entryIndex = -1;
    run.carried.redirectCount = outcome.kind == Outcome::redirected ? transfer.redirectCount : 0;
    // The whole-size check belongs to the retry that it asked for, and to nothing after it.
    run.carried.checkWholeSize = outcome.takeAgain ? transfer.checkWholeSize : 0;
    switch (outcome.kind) {
        case Outcome::done:
            if (remove_record(index, true)) {
                remove_list_entry(index);
                after_success(transfer);
            }
            return;
        case Outcome::fileExists:
            if (remove_record(index, false)) {
                remove_list_entry(index);
                post_next_entry();
            }
            return;
        case Outcome::redirected:
            if (!outcome.redirect.storedUrl.empty()) {
                RedirectEntry(index, outcome.redirect, run.mode);
            }
            // The rewritten line has lost its selection, which a walk over the selected entries needs.
            if (!run.walkAll) {
                SendMessage(queueList, LB_SETSEL, TRUE, index);
            }
            run.walkIndex = index;
            post_next_entry();
            return;
        case Outcome::cancelled:
            // Cancelled before the walk took an entry (during its password question): nothing to mark.
            if (index >= 0) {
                mark_entry(transfer, index, STATUS_USER_CANCELLED);
            }
            EndRun();
            return;
        case Outcome::badUrl:
            mark_failed_entry(transfer, index,
                              EntryOutcome{Outcome::badUrl, STATUS_BAD_URL, false, outcome.reason});
            return;
        case Outcome::failed:
        case Outcome::connectFailed:
            mark_failed_entry(transfer, index, outcome);
            if (outcome.takeAgain) {
                run.walkIndex = index;
            }
            go_on();
            return;
        case Outcome::none:
            return;
    }
}
