// What an entry's outcome does to the list, the queue file, the log and the walk.
#include <gtest/gtest.h>

#include <filesystem>

#include "entry/step_result.h"
#include "platform/core/text_access.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "tests/support/transfer_builder.h"
#include "transfer/connection_events.h"
#include "transfer/finish_entry.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"

namespace {

class EntryOutcomeTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        write_file(folder.path("urlr.txt"),
                   MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", "http://h/a.bin\r\n") +
                       MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", "http://h/b.bin\r\n"));
        ASSERT_NE(start(), nullptr);
        open_run_in_window();
        take_first_entry();
    }

    // entry(0) also sets walkIndex to 1, the position after the entry taken. The 40 percent appear
    // as (040%) in the statuses that carry a percentage.
    void take_first_entry() { TransferBuilder().entry(0).percent_done(40); }

    // Reads the status through ReadQueueRecord() and not from the list box, while count() asks the
    // list box. Together they show whether the two still agree.
    std::string status_of(int index) {
        std::string record;
        ReadQueueRecord(index, record, CurrentMode());
        QueueRecordFields fields;
        SplitQueueLine(record, fields);
        return fields.status;
    }

    int count() { return static_cast<int>(SendMessage(queueList, LB_GETCOUNT, 0, 0)); }
};

// One row of the table: the outcome passed to FinishEntry() and what must be true afterwards.
struct OutcomeCase {
    const char* name;
    EntryOutcome outcome;
    int entriesLeft;
    const char* firstStatus;  // of the entry at position 0 afterwards
    // The walk starts at 1. It goes back to 0 when the entry is removed, since the next one moves
    // up into its place, and also when the same entry is to be taken again. It stays at 1 when a
    // failed entry is left behind.
    int walkIndex;
    bool logged;
};

TEST_F(EntryOutcomeTest, each_outcome_marks_removes_logs_and_moves_the_walk) {
    const OutcomeCase cases[] = {
        {"done", {Outcome::done}, 1, "Awaiting_command", 0, true},
        {"file exists", {Outcome::fileExists}, 1, "Awaiting_command", 0, false},
        {"failed", {Outcome::failed, STATUS_NO_SUCH_FILE}, 2, "No_such_file", 1, false},
        {"failed with percentage",
         {Outcome::failed, STATUS_LOST_CONNECTION},
         2,
         "Lost_Connection_(040%)",
         1,
         false},
        {"taken again",
         {Outcome::failed, STATUS_LOST_CONNECTION, true},
         2,
         "Lost_Connection_(040%)",
         0,
         false},
        {"connect failed", {Outcome::connectFailed, STATUS_NO_SUCH_SITE}, 2, "No_such_site", 1, false},
        {"redirected", {Outcome::redirected}, 2, "Awaiting_command", 0, false},
    };
    const std::string file = read_file(folder.path("urlr.txt"));
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlushQueueFile();  // as the end of a run does, before the file is put back
        write_file(folder.path("urlr.txt"), file);
        write_file(folder.path("logr.txt"), "");
        SendMessage(queueList, LB_RESETCONTENT, 0, 0);
        LoadQueue(CurrentMode());
        take_first_entry();
        FinishEntry(TestTransfer(), c.outcome);
        EXPECT_EQ(count(), c.entriesLeft);
        EXPECT_EQ(status_of(0), c.firstStatus);
        EXPECT_EQ(run.walkIndex, c.walkIndex);
        EXPECT_EQ(read_file(folder.path("logr.txt")).find("http://h/a.bin") != std::string::npos, c.logged);
        EXPECT_EQ(TestTransfer().entryIndex, -1);
    }
}

// The list line and the record take the new URL when the entry ends, not before: the answer only
// says where to.
TEST_F(EntryOutcomeTest, a_redirect_rewrites_the_entry_when_it_ends_and_walks_it_again) {
    SetEntryStatus(0, STATUS_LOST_CONNECTION, 40, CurrentMode());
    EntryOutcome redirected{Outcome::redirected, STATUS_AWAITING_COMMAND};
    redirected.redirect = {"http://ann:****@other/a.bin", "http://ann:pw@other/a.bin", "C:\\DL2"};
    FinishEntry(TestTransfer(), redirected);
    FlushQueueFile();
    std::string record;
    ReadQueueRecord(0, record, CurrentMode());
    QueueRecordFields fields;
    SplitQueueLine(record, fields);
    EXPECT_EQ(fields.storedUrl, "http://ann:pw@other/a.bin");
    EXPECT_EQ(fields.directory, "C:\\DL2");
    EXPECT_EQ(fields.status, "Awaiting_command");
    EXPECT_NE(list_box_text(queueList, 0).find("http://ann:****@other/a.bin"), std::string::npos);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(run.walkIndex, 0) << "the entry is taken again";
}

// Removals are written in groups; the list's end must leave none behind in memory only.
TEST_F(EntryOutcomeTest, the_queue_file_holds_every_removal_once_the_run_shows_done) {
    FinishEntry(TestTransfer(), {Outcome::done});
    take_first_entry();
    FinishEntry(TestTransfer(), {Outcome::done});
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
}

TEST_F(EntryOutcomeTest, the_first_cause_found_names_a_failure_that_does_not_say_why) {
    const StepResult deep = FirstCause(StepResult::Failed(STATUS_NO_SUCH_FILE), StepResult::LostConnection());
    FinishEntry(TestTransfer(), FirstCause(deep, StepResult::ConnectFailed()).outcome);
    EXPECT_EQ(status_of(0), "No_such_file");
}

TEST_F(EntryOutcomeTest, the_reason_found_deep_down_reaches_the_status_line_also_through_a_post) {
    const StepResult refused = StepResult::Failed(STATUS_NO_SUCH_FILE, "HTTP 404 Not Found");
    // What followed the refusal says less.
    FinishEntry(TestTransfer(),
                FirstCause(refused, StepResult::LostConnection("connection reset by the server")).outcome);
    EXPECT_EQ(status_of(0), "No_such_file");
    EXPECT_EQ(dialog_item_text(ProgressWindow(), IDC_PROGRESS_STATUS), "HTTP 404 Not Found");

    take_first_entry();
    PostOutcome(TestTransfer(), {Outcome::connectFailed, STATUS_CONNECT_FAILED, false, "connection refused"});
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, mainWindow, UM_TRANSFER_DONE, UM_TRANSFER_DONE, PM_REMOVE));
    OnTransferDone(msg.wParam, msg.lParam);
    EXPECT_EQ(status_of(0), "Connect_Failed");
    EXPECT_EQ(dialog_item_text(ProgressWindow(), IDC_PROGRESS_STATUS), "connection refused");
}

TEST_F(EntryOutcomeTest, the_status_line_keeps_its_own_words_for_a_failure_and_adds_why) {
    struct Case {
        const char* before;
        EntryOutcome outcome;
        const char* after;
    };
    const Case cases[] = {
        {"Failed to connect",
         {Outcome::connectFailed, STATUS_CONNECT_FAILED, false, "connection refused"},
         "Failed to connect: connection refused"},
        {"Unknown site",
         {Outcome::connectFailed, STATUS_NO_SUCH_SITE, false, "no such host"},
         "Unknown site: no such host"},
        {"Lost connection",
         {Outcome::failed, STATUS_LOST_CONNECTION, false, "connection closed after 420 of 1000 bytes"},
         "Lost connection: connection closed after 420 of 1000 bytes"},
        // A step on the way gives way to the reason.
        {"Waiting for file..",
         {Outcome::failed, STATUS_NO_SUCH_FILE, false, "HTTP 404 Not Found"},
         "HTTP 404 Not Found"},
        // A failure whose own text is its reason (a refused certificate) says it once.
        {"certificate verify failed",
         {Outcome::connectFailed, STATUS_CONNECT_FAILED, false, "certificate verify failed"},
         "certificate verify failed"},
        {"Failed to connect", {Outcome::connectFailed, STATUS_CONNECT_FAILED}, "Failed to connect"},
    };
    for (const Case& c : cases) {
        take_first_entry();
        TestTransfer().report->status(c.before);
        FinishEntry(TestTransfer(), c.outcome);
        EXPECT_EQ(dialog_item_text(ProgressWindow(), IDC_PROGRESS_STATUS), c.after) << c.before;
    }
}

TEST_F(EntryOutcomeTest, an_entry_ends_once_and_a_pending_cancel_outranks_its_failure) {
    FinishEntry(TestTransfer(), {Outcome::failed, STATUS_NO_SUCH_FILE});
    FinishEntry(TestTransfer(),
                {Outcome::failed, STATUS_LOST_CONNECTION});  // a late second report of the same entry
    EXPECT_EQ(status_of(0), "No_such_file");

    take_first_entry();
    TestTransfer().cancelRequested = 1;
    FinishEntry(TestTransfer(), {Outcome::failed, STATUS_LOST_CONNECTION});
    EXPECT_EQ(status_of(0), "No_such_file");
    FinishEntry(TestTransfer(), {Outcome::cancelled});
    EXPECT_EQ(status_of(0), "User_Cancelled_(040%)");
    EXPECT_EQ(ProgressWindow(), nullptr) << "the run has ended";
}

TEST_F(EntryOutcomeTest, a_finished_entry_that_cannot_be_recorded_stays_and_ends_the_run) {
    const std::string file = read_file(folder.path("urlr.txt"));
    // The record of finished entries cannot be written where a folder has its name.
    std::filesystem::create_directory(folder.path("urlr.don"));
    FinishEntry(TestTransfer(), {Outcome::done});
    EXPECT_EQ(count(), 2) << "list and file stay parallel";
    EXPECT_EQ(read_file(folder.path("urlr.txt")), file);
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(EntryOutcomeTest, a_posted_outcome_arrives_whole) {
    const EntryOutcome sent{Outcome::failed, STATUS_NO_SUCH_SITE, true};
    PostOutcome(TestTransfer(), sent);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, mainWindow, UM_TRANSFER_DONE, UM_TRANSFER_DONE, PM_REMOVE));
    EXPECT_EQ(msg.lParam, TestTransfer().entrySerial) << "the message names its transfer";
    const EntryOutcome got = TestTransfer().posted;
    EXPECT_EQ(got.kind, sent.kind);
    EXPECT_EQ(got.status, sent.status);
    EXPECT_EQ(got.takeAgain, sent.takeAgain);
}

}  // namespace
