// The phase of a transfer: it only moves forward, `ended` is final, and the control connection
// counts as there from the login to the final reply.
#include <gtest/gtest.h>

#include "entry/transfer.h"
#include "entry/transfer_phase.h"

namespace {

TEST(TransferPhase, moves_only_forward_and_never_out_of_ended) {
    Transfer transfer;
    EXPECT_EQ(transfer.phase, Phase::lookup);
    EXPECT_TRUE(SetPhase(transfer, Phase::connecting));
    EXPECT_TRUE(SetPhase(transfer, Phase::request)) << "HTTP passes over the login";
    EXPECT_FALSE(SetPhase(transfer, Phase::login));
    EXPECT_EQ(transfer.phase, Phase::request);
    EXPECT_TRUE(SetPhase(transfer, Phase::ended));
    EXPECT_FALSE(SetPhase(transfer, Phase::pumping));
    EXPECT_TRUE(TransferEnded(transfer));
}

TEST(TransferPhase, the_control_connection_is_there_from_login_to_the_final_reply) {
    const struct {
        Phase phase;
        bool connected;
    } cases[] = {
        {Phase::lookup, false}, {Phase::connecting, false}, {Phase::login, true},      {Phase::request, true},
        {Phase::answer, true},  {Phase::pumping, true},     {Phase::finalReply, true}, {Phase::ended, false},
    };
    for (const auto& c : cases) {
        Transfer transfer;
        SetPhase(transfer, c.phase);
        EXPECT_EQ(ControlConnected(transfer), c.connected) << static_cast<int>(c.phase);
    }
}

}  // namespace
