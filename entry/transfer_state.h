// The record of the transfer in progress: the current entry's URL, sockets, local file and positions.
#pragma once

#include <memory>
#include <string>

#include "entry/body_decoding.h"
#include "entry/entry_outcome.h"
#include "entry/transfer_report.h"
#include "platform/types.h"
#include "url/url.h"

enum TransferResult : WPARAM {
    TR_CANCELLED = 0,
    TR_ENTRY_FAILED = 1,
    TR_END_OF_LIST = 2,
    TR_CONNECT_FAILED = 3,
    TR_CLOSE = 4,
};

struct TransferState {
    int16_t protocol = 0;  // 0 FTP, 1 HTTP, -1 unsupported scheme
    ParsedUrl url;
    int16_t cancelRequested = 0;
    int16_t connected = 0;
    uintptr_t controlSocket = 0;
    uintptr_t dataSocket = 0;
    uintptr_t listenSocket = 0;
    uint16_t lookupTask = 0;
    HGLOBAL hostEntryBlock = nullptr;
    DWORD hostEntrySize = 0;
    uint16_t connectPort = 0;         // host order
    uint16_t connectPortNetwork = 0;  // network order
    int16_t controlWritable = 0;
    int16_t controlHandshake = 0;  // TLS begun on the connected control socket: 1 under way, 2 done, 3 failed
    int controlHandshakeError = 0;  // the WSA code of its failure
    int16_t protectedData = 0;      // FTP after PROT P: every data connection in TLS
    int16_t dataConnected = 0;
    int16_t dataConnectFailed = 0;
    int16_t resuming = 0;
    int16_t transferType = 1;  // 1 binary, 2 ASCII
    std::string localName;     // 8.3 name made from the URL's path
    std::string localPath;
    std::string localDirectory;  // directory field of the current entry's record
    // Sizes and offsets are 64-bit: files past 2 GiB are common.
    int64_t bytePosition = 0;
    int64_t startPosition = 0;
    int64_t fileSize = 0;
    // An FTP download's size by the server's SIZE answer; below 0 when it gave none.
    int64_t serverSize = -1;
    // The file's modification time by the server (Last-Modified, MDTM), NO_SERVER_TIME when none.
    int64_t serverTime = -1;
    // The digest the received file must match: the URL's, else the one the server states; an empty
    // algorithm when neither gives one.
    UrlDigest expectedDigest;
    // The file name the answer's Content-Disposition proposes; empty without one.
    std::string dispositionName;
    uint16_t percentDone = 0;
    DWORD startTime = 0;
    // The list position of the entry being transferred; -1 between entries and before the first.
    int32_t entryIndex = -1;
    EntryOutcome noted;
    // Redirections followed in a row for the current list position.
    int16_t redirectCount = 0;
    // The answer to a ranged request showed that the local file is not the start of the remote one.
    int16_t partialWrong = 0;
    // A ranged request was refused without the file's size: the entry is asked for whole, and an
    // answer whose length is the local file's size finds the file complete.
    int16_t checkWholeSize = 0;
    // The body's coding, taken off between the socket and the file; null for a body sent as it is.
    std::shared_ptr<BodyDecoding> bodyDecoding;
    // No byte has moved for StallTimeout seconds, or an answer took longer: every wait gives up.
    int16_t stalled = 0;
    // Counts the entries taken, so that a result still on its way when its entry has ended is
    // known for what it is and cannot end the entry after it.
    uint16_t entrySerial = 0;
    // While a header or reply is awaited (answerWaits above 0), the tick its wait began: it must be
    // complete within StallTimeout, however many bytes of it trickle in.
    int16_t answerWaits = 0;
    DWORD answerSince = 0;
    // The speed limit holds the transfer back until this tick, or a question to the user did; that
    // pause is no stall.
    DWORD heldBackUntil = 0;
    // Whoever follows the transfer: the progress window or the batch front-end, as app/ wires it.
    TransferReport* report = &UnfollowedTransferReport();
    // The run this transfer belongs to, as far as the code below the run must know it: open from
    // its start until it is closed, working until its entry work ends or is cancelled.
    int16_t runOpen = 0;
    int16_t runWorking = 0;
    // A question to the user is open: the stall watch holds.
    int16_t askingUser = 0;
};

extern TransferState transferState;

// Whether a run is open, or still working on its entries, for code below the run.
inline bool RunIsOpen() {
    return transferState.runOpen != 0;
}
inline bool RunIsWorking() {
    return transferState.runWorking != 0;
}
// Set while a login script runs; the run's Cancel and close clear it, and the script then
// stops at its next pause or wait.
extern int16_t scriptRunning;
