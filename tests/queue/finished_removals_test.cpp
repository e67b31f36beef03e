// Finished entries leave the queue file in groups: seen at once by every operation, written at once
// after a quiet interval, else together by a timer; a failed write loses nothing.
#include <gtest/gtest.h>

#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "settings/transfer_mode.h"
#include "tests/queue/queue_test_environment.h"

namespace {

const std::string CRLF = "\r\n";

// An entry as first queued: a tab follows the time and another the status. RewriteRecordStatus
// lays these blanks out differently, so a rewritten entry no longer equals line(i).
std::string line(int i) {
    return "03/07/97 14:05\tC:\\DL Awaiting_command\thttp://h/f" + std::to_string(i) + ".bin";
}

// Both ends are included: lines(4, 4) is the single entry f4 with its line end.
std::string lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += line(i) + CRLF;
    }
    return text;
}

class FinishedRemovals : public QueueTestEnvironment {
  protected:
    void SetUp() override {
        QueueTestEnvironment::SetUp();
        // The clock reads `ticks` live, so adding to it moves time at once and no test has to
        // sleep through the quiet interval.
        set_test_clock([this] { return ticks; }, [] { return LocalTime{1997, 3, 7, 14, 5, 30}; });
        write("urlr.txt", lines(0, 4));
        // The first removal after a flush is written at once; what follows falls within the
        // interval after it.
        ASSERT_EQ(RemoveFinishedRecord(0, MODE_RECEIVE), 0);
        ASSERT_EQ(read("urlr.txt"), lines(1, 4));
        ticks += 10;
    }

    // Reads through removals that are still pending, so n counts the entries left in the walk, not
    // the lines in the file.
    std::string record(int n) {
        std::string text;
        ReadQueueRecord(n, text, MODE_RECEIVE);
        return text;
    }

    // Dispatches messages until the file holds `expected` or five seconds pass.
    bool file_becomes(const std::string& expected) {
        const uint64_t limit = monotonic_milliseconds() + 5000;
        while (read("urlr.txt") != expected && monotonic_milliseconds() < limit) {
            MSG msg;
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
            } else {
                // Sleeps until a message is due instead of spinning; the flush is done by a timer,
                // which needs its messages dispatched to run.
                WaitMessage();
            }
        }
        return read("urlr.txt") == expected;
    }

    DWORD ticks = 100000;
};

TEST_F(FinishedRemovals, are_seen_at_once_and_written_together_by_the_timer) {
    ASSERT_EQ(RemoveFinishedRecord(0, MODE_RECEIVE), 0);
    ASSERT_EQ(RemoveFinishedRecord(1, MODE_RECEIVE), 0);  // the walk's entry 1 is now f3
    EXPECT_EQ(read("urlr.txt"), lines(1, 4)) << "not yet written";
    // Of f1 to f4 the two calls took f1 and f3, so the walk holds f2 and f4 while the file still
    // has all four.
    EXPECT_EQ(record(0), line(2));
    EXPECT_EQ(record(1), line(4));
    EXPECT_TRUE(file_becomes(line(2) + CRLF + line(4) + CRLF));

    // The 10 ticks added in SetUp stay inside the interval; 1000 go past it.
    ticks += 1000;
    ASSERT_EQ(RemoveFinishedRecord(1, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), line(2) + CRLF) << "after a quiet interval, written at once";
}

TEST_F(FinishedRemovals, are_written_before_any_other_edit_and_before_another_file) {
    const std::string rewritten = "03/07/97 14:05 C:\\DL No_such_file\t http://h/f2.bin" + CRLF;
    ASSERT_EQ(RemoveFinishedRecord(0, MODE_RECEIVE), 0);
    ASSERT_EQ(RewriteRecordStatus(0, "No_such_file\t", MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), rewritten + lines(3, 4));

    ASSERT_EQ(RemoveFinishedRecord(1, MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"), rewritten + lines(4, 4))
        << "the first removal after an edit goes out at once";
    ticks += 10;
    ASSERT_EQ(RemoveFinishedRecord(1, MODE_RECEIVE), 0);
    write("urls.txt", lines(7, 8));
    // Only one file's removals can wait at a time, so this call first writes the pending removal
    // of f4 to urlr.txt. The removal of f7 is left to the flush below.
    ASSERT_EQ(RemoveFinishedRecord(0, MODE_SEND), 0);
    EXPECT_EQ(read("urlr.txt"), rewritten);
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(read("urls.txt"), lines(8, 8));
}

TEST_F(FinishedRemovals, a_failed_write_keeps_every_entry_and_is_tried_again) {
    ASSERT_EQ(RemoveFinishedRecord(0, MODE_RECEIVE), 0);
    kernel_fail_next_rename_for_test();
    EXPECT_EQ(FlushQueueFile(), -1);
    EXPECT_EQ(read("urlr.txt"), lines(1, 4));
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(headless::message_boxes()[0].text, "File open error");
    EXPECT_EQ(record(0), line(2)) << "still removed for the walk";
    // Only one rename was made to fail. The removal stayed pending after it, so the same call now
    // succeeds without the entry being removed again.
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(read("urlr.txt"), lines(2, 4));
}

}  // namespace
