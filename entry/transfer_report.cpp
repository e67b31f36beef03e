/*
 * Provides the reports that discard what they are told, and joins a failure's words with its
 * reason.
 */
#include "entry/transfer_report.h"

#include <algorithm>
#include <array>

namespace {

// The status line's own words for what went wrong, which a reason found later completes.
constexpr std::array<std::string_view, 10> FAILURE_TEXTS{
    "Failed to connect", "Unknown site",     "Lost connection",          "Script failed", "File open error",
    "File read error",   "File write error", "Proxy refused the tunnel", "Timed out",     "Checksum mismatch",
};

// One object serves both interfaces and can be shared between transfers, because it holds no
// state.
class Unfollowed final : public TransferReport, public RunReport {
  public:
    void status(const std::string&) override {}
    void failureReason(const std::string&) override {}
    void fileName(const std::string&) override {}
    void fileSize(const std::string&) override {}
    void figures(const TransferFigures&) override {}
    void exchange(bool, std::string_view) override {}
    void opened(int) override {}
    void entryTaken(int) override {}
    void ended(const std::string&) override {}
    void closed() override {}
};

Unfollowed& unfollowed() {
    // Built on the first call, so a Transfer made during static initialisation finds it ready.
    static Unfollowed report;
    return report;
}

}  // namespace

TransferReport& UnfollowedTransferReport() {
    return unfollowed();
}

RunReport& UnfollowedRunReport() {
    return unfollowed();
}

std::string StatusWithReason(const std::string& shown, const std::string& reason) {
    // The match is exact: "Timed out" with the reason "no reply" gives "Timed out: no reply",
    // while a text already completed is replaced by the new reason. A reason equal to the shown
    // words is not doubled.
    const bool ownWords = std::find(FAILURE_TEXTS.begin(), FAILURE_TEXTS.end(), shown) != FAILURE_TEXTS.end();
    return ownWords && reason != shown ? shown + ": " + reason : reason;
}
