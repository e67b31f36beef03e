// The first cause of an entry's end: the step that found it first keeps it, a later one only fills
// in what it left open.
#include "entry/step_result.h"

#include <gtest/gtest.h>

namespace {

// Checks how the results of two steps are merged into the one cause an entry ends with. Each row
// passes an earlier and a later StepResult to FirstCause and compares kind, status, retry flag and
// reason one by one, because each can come from a different step. The second test covers the
// related call named, by which a caller supplies the status that a step left open.
TEST(FirstCauseTest, the_first_cause_counts_and_a_later_one_fills_in_only_what_it_left_open) {
    const struct {
        const char* name;
        StepResult first;
        StepResult later;
        Outcome kind;
        EntryStatus status;
        bool takeAgain;
        const char* reason;
    } cases[] = {
        {"nothing first", StepResult::goOn(), StepResult::Failed(STATUS_NO_SUCH_FILE, "550 gone"),
         Outcome::failed, STATUS_NO_SUCH_FILE, false, "550 gone"},
        {"a reason first", StepResult::Failure("connection reset"),
         StepResult::Failed(STATUS_LOST_CONNECTION, "", true), Outcome::failed, STATUS_LOST_CONNECTION, true,
         "connection reset"},
        {"a decided outcome first", StepResult::Failed(STATUS_NO_SUCH_FILE),
         StepResult::Failed(STATUS_LOST_CONNECTION, "late words", true), Outcome::failed, STATUS_NO_SUCH_FILE,
         true, "late words"},
        {"a decided outcome with its reason", StepResult::ConnectFailed("refused"),
         StepResult::Failed(STATUS_LOST_CONNECTION, "late words"), Outcome::connectFailed,
         STATUS_CONNECT_FAILED, false, "refused"},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const StepResult result = FirstCause(c.first, c.later);
        EXPECT_EQ(result.outcome.kind, c.kind);
        EXPECT_EQ(result.outcome.status, c.status);
        // This flag is taken from the later step even when the first has already decided the
        // status: in the third row the status stays STATUS_NO_SUCH_FILE, while the flag and the
        // missing reason come from the later result.
        EXPECT_EQ(result.outcome.takeAgain, c.takeAgain);
        EXPECT_EQ(result.outcome.reason, c.reason);
    }
}

TEST(StepResultTest, a_cause_left_open_is_named_by_its_caller_and_a_decided_one_is_not) {
    const StepResult open = StepResult::LostConnection("reset").named(Outcome::failed, STATUS_NO_SUCH_FILE);
    EXPECT_EQ(open.outcome.status, STATUS_NO_SUCH_FILE);
    EXPECT_EQ(open.outcome.reason, "reset");
    // Naming closes the status, so the result now counts as decided.
    EXPECT_FALSE(open.statusOpen);
    const StepResult decided =
        StepResult::ConnectFailed("refused").named(Outcome::failed, STATUS_NO_SUCH_FILE);
    EXPECT_EQ(decided.outcome.kind, Outcome::connectFailed);
    // A result that is no failure passes through named unchanged in that respect, so a caller may
    // apply it without testing for success first.
    EXPECT_TRUE(StepResult::goOn().named(Outcome::failed, STATUS_NO_SUCH_FILE).ok());
}

}  // namespace
