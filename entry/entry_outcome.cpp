#include "entry/entry_outcome.h"

#include "entry/transfer_state.h"
#include "platform/core/user.h"
#include "resources/ids.h"
#include "windows/main_windows.h"

void NoteOutcome(EntryOutcome outcome) {
    EntryOutcome& noted = transferState.noted;
    std::string reason = noted.reason.empty() ? outcome.reason : noted.reason;
    if (noted.kind == Outcome::none) {
        noted = outcome;
    } else {
        noted.takeAgain = noted.takeAgain || outcome.takeAgain;
    }
    noted.reason = std::move(reason);
}

void NoteReason(const std::string& reason) {
    if (transferState.noted.reason.empty()) {
        transferState.noted.reason = reason;
    }
}

EntryOutcome NotedOutcome() {
    return transferState.noted;
}

namespace {

// The entry's serial rides above the outcome's own bits.
static_assert(sizeof(LPARAM) >= 8);
constexpr int SERIAL_SHIFT = 32;
constexpr LPARAM SERIAL_MASK = 0xFFFF;

}  // namespace

void PostOutcome(EntryOutcome outcome) {
    if (!outcome.reason.empty()) {
        NoteReason(outcome.reason);
    }
    const WPARAM code = outcome.kind == Outcome::cancelled       ? TR_CANCELLED
                        : outcome.kind == Outcome::connectFailed ? TR_CONNECT_FAILED
                                                                 : TR_ENTRY_FAILED;
    const LPARAM details = static_cast<LPARAM>(outcome.kind) | (static_cast<LPARAM>(outcome.status) << 8) |
                           (outcome.takeAgain ? 1 << 16 : 0) |
                           (static_cast<LPARAM>(transferState.entrySerial) << SERIAL_SHIFT);
    PostMessage(mainWindow, UM_TRANSFER_DONE, code, details);
}

EntryOutcome OutcomeFromMessage(WPARAM wParam, LPARAM lParam) {
    if ((lParam & ~(SERIAL_MASK << SERIAL_SHIFT)) != 0) {
        return EntryOutcome{static_cast<Outcome>(lParam & 0xFF),
                            static_cast<EntryStatus>((lParam >> 8) & 0xFF), ((lParam >> 16) & 1) != 0};
    }
    if (wParam == TR_CANCELLED) {
        return EntryOutcome{Outcome::cancelled};
    }
    return EntryOutcome{Outcome::connectFailed, STATUS_CONNECT_FAILED};
}

bool OutcomeIsCurrent(WPARAM wParam, LPARAM lParam) {
    if (wParam == TR_CANCELLED) {
        return true;
    }
    const auto serial = static_cast<uint16_t>((lParam >> SERIAL_SHIFT) & SERIAL_MASK);
    return transferState.entryIndex >= 0 && serial == transferState.entrySerial;
}
