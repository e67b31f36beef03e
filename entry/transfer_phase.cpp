#include "entry/transfer_phase.h"

namespace {

struct PhaseRule {
    Phase phase;
    bool controlConnected;
};

// In the order the phases follow each other; a transfer may pass over some (HTTP has no login, an
// upload no answer before its data).
constexpr PhaseRule RULES[] = {
    {Phase::lookup, false}, {Phase::connecting, false}, {Phase::login, true},      {Phase::request, true},
    {Phase::answer, true},  {Phase::pumping, true},     {Phase::finalReply, true}, {Phase::ended, false},
};

const PhaseRule& rule_of(Phase phase) {
    return RULES[static_cast<int>(phase)];
}

static_assert(sizeof RULES / sizeof RULES[0] == static_cast<int>(Phase::ended) + 1);

}  // namespace

bool SetPhase(Transfer& transfer, Phase next) {
    if (next < transfer.phase) {
        return false;
    }
    transfer.phase = next;
    return true;
}

bool ControlConnected(const Transfer& transfer) {
    return rule_of(transfer.phase).controlConnected;
}

bool TransferEnded(const Transfer& transfer) {
    return transfer.phase == Phase::ended;
}

bool EndPosted(const Transfer& transfer) {
    return transfer.posted.kind != Outcome::none;
}
