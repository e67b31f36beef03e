// Adding an entry keeps the list and the queue file parallel, also when the file refuses it.
#include <gtest/gtest.h>

#include "queue/queue_file.h"
#include "queue/queue_line.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"
#include "url/url.h"

namespace {

using QueueEntryTest = AppFixture;

// The list and the file are matched by index alone, so an entry shown but not stored would shift
// every later one.
TEST_F(QueueEntryTest, an_entry_the_file_cannot_take_is_not_shown) {
    ASSERT_NE(start(), nullptr);
    auto add = [](std::string text) {
        ParsedUrl url;
        EXPECT_EQ(ParseUrl(text, url, false), 0);
        return AddQueueEntry(text, url, CurrentMode());
    };
    EXPECT_EQ(add("http://h/a"), 0);
    ASSERT_EQ(std::rename(folder.path("urlr.txt").c_str(), folder.path("kept.txt").c_str()), 0);
    // A directory under the file's name makes the append fail, while the real queue waits under
    // another name.
    ASSERT_TRUE(MakeDirectory(folder.path("urlr.txt").c_str()));
    EXPECT_EQ(add("http://h/b"), -1);
    ASSERT_TRUE(std::filesystem::remove(folder.path("urlr.txt")));
    ASSERT_EQ(std::rename(folder.path("kept.txt").c_str(), folder.path("urlr.txt").c_str()), 0);
    EXPECT_EQ(add("http://h/c"), 0);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);
    std::string record;
    ReadQueueRecord(1, record, CurrentMode());
    EXPECT_NE(record.find("http://h/c"), std::string::npos) << "line 1 of the file is list entry 1";
}

}  // namespace
