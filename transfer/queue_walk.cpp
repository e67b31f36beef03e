// The walk step: find the next entry of the run, read and check its URL, and start on it.
#include <string>

#include "entry/status_words.h"
#include "entry/transfer_state.h"
#include "net/connection.h"
#include "platform/core/user.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "transfer/connection_events.h"
#include "transfer/finish_entry.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "transfer/run_phase.h"
#include "transfer/stall_watch.h"
#include "url/url.h"
#include "windows/main_windows.h"

namespace {

// FTP URLs go to an HTTP-style proxy as HTTP requests when no FTP login script runs there; the
// protocol code only reads the decision. ftps:// and ftpes:// never do (a proxy's GET would carry
// the login in the clear): they speak FTP through its CONNECT tunnels.
int16_t wire_protocol(const ParsedUrl& url) {
    const bool tls = url.secure || url.explicitTls;
    const bool viaHttpProxy =
        url.protocol == PROTOCOL_FTP && settings.Firewall && !settings.UseFTPScript && !tls;
    return viaHttpProxy ? static_cast<int16_t>(PROTOCOL_HTTP) : url.protocol;
}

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

// Reads the current entry's record into the transfer state; false when its URL cannot be used.
bool take_entry() {
    std::string record;
    ReadQueueRecord(run.walkIndex, record, run.mode);
    QueueRecordFields fields;
    SplitQueueLine(record, fields);
    transferState.localDirectory = fields.directory;
    std::string text = fields.storedUrl;
    if (ParseUrl(text, transferState.url, false) < 0) {
        return false;
    }
    transferState.protocol = wire_protocol(transferState.url);
    // A URL whose escapes do not decode is reported like one that does not parse, so that an entry
    // never stalls the run.
    return DecodeForTransfer(transferState.url, run.mode) >= 0;
}

// The URL's password question and the "Bad link" message run message loops, in which the user may
// cancel the run; the walk must not go on with a run that has ended.
bool run_still_open() {
    return RunIsOpen() && !transferState.cancelRequested;
}

// The entry at walkIndex becomes the current one. Nothing of the entry before may count for it: its
// late results carry another serial, and its flags start afresh.
void begin_entry() {
    transferState.entryIndex = run.walkIndex;
    run.walkIndex += 1;
    transferState.entrySerial += 1;
    transferState.controlHandshake = 0;
    transferState.controlHandshakeError = 0;
    transferState.protectedData = 0;
    transferState.dataConnected = 0;
    transferState.dataConnectFailed = 0;
}

}  // namespace

void StartNextEntry() {
    OpenRun();
    for (;;) {
        run.entryCount = static_cast<int32_t>(SendMessage(queueList, LB_GETCOUNT, 0, 0));
        if (run.entryCount <= 0) {
            // The last entries left the list without a transfer ("File Exists"): the run has reached
            // its end instead of waiting open for ever.
            post_end_of_list();
            return;
        }
        if (run.walkIndex >= run.entryCount) {
            post_end_of_list();
            return;
        }
        if (!run.walkAll && !seek_selected_entry()) {
            post_end_of_list();
            return;
        }
        const bool usable = take_entry();
        if (!run_still_open()) {
            return;
        }
        if (usable) {
            break;
        }
        begin_entry();
        const int index = transferState.entryIndex;
        FinishEntry(EntryOutcome{Outcome::badUrl, STATUS_BAD_URL});
        // The entry that "Bad link" is about is the one in focus (marking it moved the focus).
        SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        MessageBox(nullptr, "Bad link", "error", MB_TASKMODAL);
        if (!run_still_open()) {
            return;
        }
        if (run.walkIndex >= run.entryCount) {
            post_end_of_list();
            return;
        }
    }
    begin_entry();
    transferState.noted = EntryOutcome{};
    SendMessage(queueList, LB_SETCURSEL, static_cast<WPARAM>(transferState.entryIndex), 0);
    // Nothing of the entry before may count for this one: a size left by "File Exists" would make
    // an answer without length look short.
    transferState.fileSize = 0;
    transferState.percentDone = 0;
    transferState.report->fileName("");
    StartStallWatch();
    run.report->entryTaken(transferState.entryIndex);
    if (StartHostLookup(transferState, HOST_ENTRY_BLOCK_SIZE) == HostLookup::known) {
        ConnectResolvedHost();
    }
}
