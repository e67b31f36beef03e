// What a transfer and its run report, for whoever shows them: the progress window, or the batch
// front-end's lines. The transfer's code reaches them only through these, never a dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

// The transfer's figures as computed from its state; the percentage is the one the entry keeps.
struct TransferFigures {
    int64_t bytes = 0;
    int64_t fileSize = 0;            // 0 while unknown
    DWORD elapsed = 0;               // milliseconds
    DWORD rate = 0;                  // bytes per second
    std::optional<DWORD> remaining;  // milliseconds; none when it cannot be told
    uint16_t percent = 0;
};

class TransferReport {
  public:
    virtual ~TransferReport() = default;
    // A step on the way ("Connecting..", "Receiving") or the status line's own words for a failure.
    virtual void status(const std::string& text) = 0;
    // Why an entry failed, completing the failure's own words when those are shown.
    virtual void failureReason(const std::string& reason) = 0;
    virtual void fileName(const std::string& name) = 0;
    virtual void fileSize(const std::string& text) = 0;  // a figure, or the server's own text
    virtual void figures(const TransferFigures& figures) = 0;
    // A line of the conversation with a server: requests and commands sent, status lines and
    // replies received; never a request's header fields.
    virtual void exchange(bool sent, std::string_view line) = 0;
};

class RunReport {
  public:
    virtual ~RunReport() = default;
    virtual void opened(int mode) = 0;
    // The walk has taken the entry at that list position and begins its transfer.
    virtual void entryTaken(int index) = 0;
    // The entry work is over (done, or cancelled without a summary): the run waits to be closed.
    virtual void ended(const std::string& summary) = 0;
    virtual void closed() = 0;
};

// Followed by nobody: what a transfer and a run report until a front-end follows them.
TransferReport& UnfollowedTransferReport();
RunReport& UnfollowedRunReport();

// The status line's text for a failure's reason, given what the line shows: "Failed to connect:
// connection refused" after the failure's own words, else the reason alone.
std::string StatusWithReason(const std::string& shown, const std::string& reason);
