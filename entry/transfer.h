// One transfer: the entry's URL, its sockets, buffers, reply reader, local file, positions, stall
// watch and script state. The run owns the transfers (transfer/running_transfers.h); the steps of
// the protocols are handed the one they work for.
#pragma once

#include <memory>
#include <string>

#include "entry/body_decoding.h"
#include "entry/entry_outcome.h"
#include "entry/route.h"
#include "entry/transfer_parts.h"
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

// Where a transfer stands (entry/transfer_phase.h changes it).
enum class Phase {
    lookup,      // the host's address is looked up
    connecting,  // the control connection (TLS from the first byte included) is made
    login,       // connected: login script, proxy tunnel, TLS after AUTH TLS, FTP or SSH login
    request,     // the commands and request that ask for the data
    answer,      // the server's answer to that request: HTTP's header, FTP's reply to RETR or STOR
    pumping,     // the data move
    finalReply,  // the server's word on the data that moved: FTP's final reply, HTTP's answer to PUT
    ended,       // closed; every wait gives up
};

// The FTP data connection's connect, as its FD_CONNECT told it.
enum class DataLink { none, opening, open, failed };

struct Transfer {
    Transfer() = default;
    // Frees the blocks and closes the local file that the run has not let go of (net's
    // ReleaseTransfer), as a test's own transfer may leave them.
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The transfer's identity: the serial of the entry it was made for. Results posted for it carry
    // it, so that one arriving after the transfer has gone finds none.
    uint16_t entrySerial = 0;
    // What the connection speaks, as the route decided: 0 FTP, 1 HTTP, -1 unsupported scheme.
    int16_t protocol = 0;
    ParsedUrl url;
    Route route;
    int16_t cancelRequested = 0;
    Phase phase = Phase::lookup;
    uintptr_t controlSocket = 0;
    uintptr_t dataSocket = 0;
    uintptr_t listenSocket = 0;
    uint16_t lookupTask = 0;
    LookupTarget target;
    HGLOBAL hostEntryBlock = nullptr;
    DWORD hostEntrySize = 0;
    uint16_t connectPort = 0;         // host order
    uint16_t connectPortNetwork = 0;  // network order
    ControlReceiveBuffer controlReceive;
    // Room on the control socket for a send: false after one would have blocked, until FD_WRITE.
    bool controlWritable = false;
    int16_t controlHandshake = 0;  // TLS begun on the connected control socket: 1 under way, 2 done, 3 failed
    int controlHandshakeError = 0;  // the WSA code of its failure
    // Why the user's own trust refused the server's certificate, when it did.
    std::string trustRefusal;
    int16_t protectedData = 0;  // FTP after PROT P: every data connection in TLS
    DataLink dataLink = DataLink::none;
    std::string dataLinkFailure;  // why the last data connect failed, for the step waiting on it
    FtpReplyReading ftpReply;
    ScriptState script;
    int16_t resuming = 0;
    int16_t transferType = 1;  // 1 binary, 2 ASCII
    std::string localName;     // 8.3 name made from the URL's path
    std::string localPath;
    std::string localDirectory;  // directory field of the current entry's record
    HeldFile file;
    PumpState pump;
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
    DWORD figuresReportedAt = 0;  // tick count of the last report of the figures
    // The list position of the entry being transferred; -1 once it has ended.
    int32_t entryIndex = -1;
    // The outcome posted for the run to end the entry with; the first one counts.
    EntryOutcome posted;
    // Redirections followed in a row for the current list position.
    int16_t redirectCount = 0;
    // The answer to a ranged request showed that the local file is not the start of the remote one.
    int16_t partialWrong = 0;
    // A ranged request was refused without the file's size: the entry is asked for whole, and an
    // answer whose length is the local file's size finds the file complete.
    int16_t checkWholeSize = 0;
    // The body's coding, taken off between the socket and the file; null for a body sent as it is.
    std::shared_ptr<BodyDecoding> bodyDecoding;
    // The tick the stall watch started at.
    DWORD watchStart = 0;
    // While a header or reply is awaited (answerWaits above 0), the tick its wait began: it must be
    // complete within StallTimeout, however many bytes of it trickle in.
    int16_t answerWaits = 0;
    DWORD answerSince = 0;
    // The speed limit holds the transfer back until this tick, or a question to the user did; that
    // pause is no stall.
    DWORD heldBackUntil = 0;
    // Whoever follows the transfer: the progress window or the batch front-end, as the run wires it.
    TransferReport* report = &UnfollowedTransferReport();
    // A question to the user is open: the stall watch holds.
    int16_t askingUser = 0;
    // While its run works, the proxy's terminal protocol doubles every 0xFF of the control
    // connection's data: the reader takes each pair as one.
    bool pairedFf = false;
};
