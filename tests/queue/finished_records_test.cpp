// Finished entries go to a record beside the queue file and leave the file at the fold: seen at once
// by every operation, the file rewritten once per fold rather than per entry, and a start-up after
// a crash at any step folds what the record holds, logging every entry once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "queue/transfer_log.h"
#include "settings/transfer_mode.h"
#include "tests/queue/queue_test_environment.h"

namespace {

const std::string CRLF = "\r\n";

std::string record(const std::string& name) {
    return "03/07/97 14:05\tC:\\DL Awaiting_command\thttp://h/" + name;
}

std::string file_of(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += record(name) + CRLF;
    }
    return text;
}

std::string log_of(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += "03/07/97 14:05    http://h/" + name + CRLF;
    }
    return text;
}

class FinishedRecords : public QueueTestEnvironment {
  protected:
    void start_with(const std::vector<std::string>& names) {
        write("urlr.txt", file_of(names));
        LoadQueue(MODE_RECEIVE);
    }

    // As the run does with a finished transfer: the record (and log), then the list.
    void finish(int index, bool logged = true) {
        ASSERT_EQ(RemoveFinishedRecord(index, MODE_RECEIVE, logged), 0) << index;
        SendMessage(queueList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    }

    std::string entry_record(int n) {
        std::string text;
        ReadQueueRecord(n, text, MODE_RECEIVE);
        return text;
    }

    // What every reader sees now: each list entry's record, in order.
    std::vector<std::string> records_seen() {
        std::vector<std::string> seen;
        for (int n = 0; n < static_cast<int>(list_lines().size()); ++n) {
            seen.push_back(entry_record(n));
        }
        return seen;
    }

    using Files = std::map<std::string, std::string>;
    Files snapshot() const {
        Files files;
        for (const char* name : {"urlr.txt", "urlr.don", "logr.txt"}) {
            if (exists(name)) {
                files[name] = read(name);
            }
        }
        return files;
    }

    // A new process on the files as `files` has them: what this one holds in memory is gone.
    void start_up_on(const Files& files) {
        ASSERT_EQ(FlushQueueFile(), 0);
        for (const char* name : {"urlr.txt", "urlr.don", "logr.txt"}) {
            std::filesystem::remove(native(name));
        }
        for (const auto& [name, contents] : files) {
            write(name, contents);
        }
        LoadQueue(MODE_RECEIVE);
    }
};

TEST_F(FinishedRecords, a_run_writes_no_list_file_per_entry_and_folds_it_once) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("f" + std::to_string(i));
    }
    start_with(names);
    kernel_watch_writes_for_test(native("urlr.txt"));
    std::vector<std::string> finished;
    std::vector<std::string> left;
    int index = 0;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 2) {
            left.push_back(names[static_cast<size_t>(i)]);
            EXPECT_EQ(entry_record(index), record(names[static_cast<size_t>(i)])) << i;
            ++index;  // a failed entry stays, the walk goes past it
        } else {
            EXPECT_EQ(entry_record(index), record(names[static_cast<size_t>(i)])) << i;
            finish(index);
            finished.push_back(names[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(kernel_watched_writes_for_test().replacements, 0) << "the list was rewritten during the run";
    EXPECT_EQ(read("urlr.txt"), file_of(names));
    EXPECT_EQ(read("logr.txt"), log_of(finished));
    struct stat kept {};
    ASSERT_EQ(::stat(native("urlr.don").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0600u) << "it holds the list's lines, and their passwords";
    std::vector<std::string> expected;
    for (const std::string& name : left) {
        expected.push_back(record(name));
    }
    EXPECT_EQ(records_seen(), expected);

    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(kernel_watched_writes_for_test().replacements, 1);
    EXPECT_EQ(read("urlr.txt"), file_of(left));
    EXPECT_FALSE(exists("urlr.don"));
    EXPECT_EQ(read("logr.txt"), log_of(finished));
}

TEST_F(FinishedRecords, entries_finished_out_of_order_leave_their_own_lines) {
    // The same URL twice: the lines are named by place and text, not by URL alone.
    start_with({"a", "b", "a", "c", "d", "a"});
    finish(4);  // d
    finish(1);  // b
    finish(1);  // the second a
    EXPECT_EQ(records_seen(), (std::vector<std::string>{record("a"), record("c"), record("a")}));
    const Files crashed = snapshot();
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(read("urlr.txt"), file_of({"a", "c", "a"}));

    start_up_on(crashed);
    EXPECT_EQ(read("urlr.txt"), file_of({"a", "c", "a"}));
    EXPECT_EQ(read("logr.txt"), log_of({"d", "b", "a"}));
}

struct CrashCase {
    const char* name;
    // Turns the files as they were after the second entry was finished into those of the crash.
    void (*crash)(std::map<std::string, std::string>& files);
    std::vector<std::string> listed;
    std::vector<std::string> logged;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

void cut_last_log_line(std::map<std::string, std::string>& files) {
    std::string& log = files["logr.txt"];
    log.erase(log.rfind('\n', log.size() - 2) + 1);
}

class CrashedRun : public FinishedRecords, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashedRun, start_up_lists_at_most_the_entry_in_progress_and_logs_each_once) {
    start_with({"a", "b", "b", "c"});
    finish(0);
    finish(0);  // the first b
    Files files = snapshot();
    GetParam().crash(files);
    start_up_on(files);
    EXPECT_EQ(read("urlr.txt"), file_of(GetParam().listed));
    EXPECT_EQ(list_lines().size(), GetParam().listed.size());
    EXPECT_EQ(read("logr.txt"), log_of(GetParam().logged));
    EXPECT_FALSE(exists("urlr.don"));
}

INSTANTIATE_TEST_SUITE_P(
    AtEachWrite, CrashedRun,
    ::testing::Values(CrashCase{"after_the_log_line", [](auto&) {}, {"b", "c"}, {"a", "b"}},
                      CrashCase{"before_the_log_line", cut_last_log_line, {"b", "c"}, {"a", "b"}},
                      CrashCase{"within_the_record_line",
                                [](auto& files) {
                                    cut_last_log_line(files);
                                    std::string& done = files["urlr.don"];
                                    done.resize(done.size() - 5);
                                },
                                {"b", "b", "c"},
                                {"a"}},
                      CrashCase{"before_the_record_line",
                                [](auto& files) {
                                    cut_last_log_line(files);
                                    std::string& done = files["urlr.don"];
                                    done.erase(done.rfind('\n', done.size() - 2) + 1);
                                },
                                {"b", "b", "c"},
                                {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishedRecords, a_fold_cut_off_before_the_record_is_removed_is_not_done_twice) {
    start_with({"a", "b", "b", "c"});
    finish(1);
    // The list file cannot be replaced: the record stays, marked with the length the list would
    // have had, and the next fold is done again in full.
    kernel_fail_next_rename_for_test();
    EXPECT_EQ(FlushQueueFile(), -1);
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(headless::message_boxes()[0].text, "File open error");
    EXPECT_EQ(read("urlr.txt"), file_of({"a", "b", "b", "c"}));
    Files cut = snapshot();
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(read("urlr.txt"), file_of({"a", "b", "c"}));

    // As a crash between writing the list and removing the record leaves them.
    cut["urlr.txt"] = read("urlr.txt");
    start_up_on(cut);
    EXPECT_EQ(read("urlr.txt"), file_of({"a", "b", "c"}));
    EXPECT_EQ(read("logr.txt"), log_of({"b"}));
    EXPECT_FALSE(exists("urlr.don"));
}

// The list of a run in which every entry finished is emptied in place, not rewritten: the rewrite's
// wait for the disk came after the run's last transfer, whose bytes the disk was still taking.
TEST_F(FinishedRecords,
       a_list_folded_to_nothing_is_emptied_in_place_and_a_crash_after_it_logs_nothing_twice) {
    start_with({"a", "b"});
    finish(0);
    finish(0);
    Files cut = snapshot();
    kernel_watch_writes_for_test(native("urlr.txt"));
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(kernel_watched_writes_for_test().replacements, 0);
    EXPECT_EQ(read("urlr.txt"), "");
    EXPECT_FALSE(exists("urlr.don"));
    EXPECT_EQ(read("logr.txt"), log_of({"a", "b"}));

    // As a crash between emptying the list and removing the record leaves them.
    cut["urlr.txt"] = "";
    cut["urlr.don"] += "folded 0" + CRLF;
    start_up_on(cut);
    EXPECT_EQ(read("urlr.txt"), "");
    EXPECT_EQ(read("logr.txt"), log_of({"a", "b"}));
    EXPECT_FALSE(exists("urlr.don"));
}

TEST_F(FinishedRecords, edits_with_the_record_present_reach_the_entries_shown) {
    start_with({"a", "b", "c", "d"});
    finish(0);
    finish(1);  // c
    std::string added = record("e") + CRLF;
    ASSERT_EQ(AppendQueueRecord(added, MODE_RECEIVE), 0);
    add_list_line("03/07/97 14:05\tAwaiting_command\thttp://h/e");
    EXPECT_EQ(records_seen(), (std::vector<std::string>{record("b"), record("d"), record("e")}));
    const Files crashed = snapshot();

    ASSERT_EQ(RewriteRecordStatus(1, "No_such_file\t", MODE_RECEIVE), 0);
    EXPECT_EQ(read("urlr.txt"),
              file_of({"b"}) + "03/07/97 14:05 C:\\DL No_such_file\t http://h/d" + CRLF + file_of({"e"}));
    EXPECT_FALSE(exists("urlr.don"));

    start_up_on(crashed);  // the addition made while the record was there survives a crash
    EXPECT_EQ(read("urlr.txt"), file_of({"b", "d", "e"}));
    EXPECT_EQ(read("logr.txt"), log_of({"a", "c"}));
}

TEST_F(FinishedRecords, an_entry_whose_record_cannot_be_written_stays_and_is_not_logged) {
    start_with({"a", "b"});
    std::filesystem::create_directory(native("urlr.don"));
    EXPECT_EQ(RemoveFinishedRecord(0, MODE_RECEIVE, true), -1);
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(headless::message_boxes()[0].text, "File open error");
    EXPECT_EQ(entry_record(0), record("a"));
    EXPECT_EQ(read("urlr.txt"), file_of({"a", "b"}));
    EXPECT_FALSE(exists("logr.txt"));
    std::filesystem::remove(native("urlr.don"));
}

TEST_F(FinishedRecords, a_log_line_removed_during_the_run_stays_removed_at_the_fold) {
    start_with({"a", "b"});
    finish(0);
    ASSERT_EQ(RemoveLogLine("03/07/97 14:05    http://h/a", MODE_RECEIVE), 0);
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(read("logr.txt"), "");
    EXPECT_EQ(read("urlr.txt"), file_of({"b"}));
}

TEST_F(FinishedRecords, an_entry_finished_without_a_transfer_is_not_logged) {
    start_with({"a", "b"});
    finish(0, false);
    EXPECT_EQ(FlushQueueFile(), 0);
    EXPECT_EQ(read("urlr.txt"), file_of({"b"}));
    EXPECT_FALSE(exists("logr.txt"));
}

}  // namespace
