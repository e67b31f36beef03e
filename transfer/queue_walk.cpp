// The walk step: find the next entry of the run, read and check its URL, and start on it.
#include <memory>
#include <string>

#include "entry/status_words.h"
#include "entry/transfer.h"
#include "net/connection.h"
#include "platform/core/user.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "transfer/connection_events.h"
#include "transfer/finish_entry.h"
#include "transfer/route_choice.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "transfer/run_phase.h"
#include "transfer/running_transfers.h"
#include "transfer/stall_watch.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

void post_end_of_list() {
    PostMessage(mainWindow, UM_TRANSFER_DONE, TR_END_OF_LIST, 0);
}

// Moves walkIndex to the next selected entry; false when none is left.
bool seek_selected_entry() {
    for (int i = run.walkIndex; i < run.entryCount; ++i) {
        if (SendMessage(queueList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            run.walkIndex = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

// Reads the current entry's record into the transfer; false when its URL cannot be used.
bool take_entry(Transfer& transfer) {
    std::string record;
    ReadQueueRecord(run.walkIndex, record, run.mode);
    QueueRecordFields fields;
    SplitQueueLine(record, fields);
    transfer.localDirectory = fields.directory;
    std::string text = fields.storedUrl;
    if (ParseUrl(text, transfer.url, false) < 0) {
        return false;
    }
    // The route is decided here, once; the protocol code only reads it.
    transfer.route = ChooseRoute(transfer.url);
    transfer.protocol = WireProtocol(transfer.url, transfer.route);
    // A URL whose escapes do not decode is reported like one that does not parse, so that an entry
    // never stalls the run.
    return DecodeForTransfer(transfer.url, run.mode) >= 0;
}

// The URL's password question and the "Bad link" message run message loops, in which the user may
// cancel the run; the walk must not go on with a run that has ended.
bool run_still_open(Transfer& transfer) {
    return RunIsOpen() && !transfer.cancelRequested;
}

// The entry at walkIndex becomes the transfer's. Its flags start afresh with the new transfer; what
// a redirect or a whole-size retry of the same list position left is carried over.
void begin_entry(Transfer& transfer) {
    transfer.entryIndex = run.walkIndex;
    run.walkIndex += 1;
    transfer.redirectCount = run.carried.redirectCount;
    transfer.checkWholeSize = run.carried.checkWholeSize;
}

// False at the end of the list, or of the selected entries.
bool seek_entry() {
    run.entryCount = static_cast<int32_t>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
    // The last entries may have left the list without a transfer ("File Exists"): the run has
    // reached its end instead of waiting open for ever.
    if (run.entryCount <= 0 || run.walkIndex >= run.entryCount) {
        return false;
    }
    return run.walkAll || seek_selected_entry();
}

// The transfer of the next entry with a usable URL; entries whose URL cannot be used are marked on
// the way. None at the end of the list (posted) or when the run has ended meanwhile.
std::shared_ptr<Transfer> take_next_entry() {
    for (;;) {
        if (!seek_entry()) {
            post_end_of_list();
            return nullptr;
        }
        std::shared_ptr<Transfer> transfer = KeepTransfer(BeginTransfer());
        const bool usable = take_entry(*transfer);
        if (!run_still_open(*transfer)) {
            return nullptr;
        }
        begin_entry(*transfer);
        if (usable) {
            return transfer;
        }
        const int index = transfer->entryIndex;
        FinishEntry(*transfer, EntryOutcome{Outcome::badUrl, STATUS_BAD_URL});
        // The entry that "Bad link" is about is the one in focus (marking it moved the focus).
        SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        MessageBox(nullptr, "Bad link", "error", MB_TASKMODAL);
        if (!run_still_open(*transfer)) {
            return nullptr;
        }
        if (run.walkIndex >= run.entryCount) {
            post_end_of_list();
            return nullptr;
        }
    }
}

}  // namespace

void StartNextEntry() {
    OpenRun();
    const std::shared_ptr<Transfer> transfer = take_next_entry();
    if (!transfer) {
        return;
    }
    SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(transfer->entryIndex), 0);
    transfer->report->fileName("");
    run.report->entryTaken(transfer->entryIndex);
    StartStallWatch(*transfer);
    if (StartHostLookup(*transfer, HOST_ENTRY_BLOCK_SIZE) == HostLookup::known) {
        ConnectResolvedHost(*transfer);
    }
}
