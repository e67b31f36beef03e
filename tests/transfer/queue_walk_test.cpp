// The walk over the list: every entry or only the selected ones, bad links, the end of the list.
// Names resolve to nothing here, so each entry the walk takes ends as "No_such_site".
#include <gtest/gtest.h>

#include "app/child_windows.h"
#include "platform/core/text_access.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"

namespace {

class QueueWalkTest : public AppFixture {
  protected:
    // Reads the status words back out of the list box lines, in list order, so a test sees what
    // the user would see and not the run's own state.
    std::vector<std::string> statuses() {
        std::vector<std::string> words;
        for (int i = 0; i < SendMessage(queueList, LB_GETCOUNT, 0, 0); ++i) {
            QueueLineFields fields;
            SplitQueueLine(list_box_text(queueList, i), fields);
            words.push_back(fields.status);
        }
        return words;
    }

    void command(UINT id) { SendMessage(mainWindow, WM_COMMAND, id, 0); }
};

TEST_F(QueueWalkTest, only_selected_entries_are_walked) {
    write_receive_list({"http://h/0", "http://h/1", "http://h/2", "http://h/3", "http://h/4"});
    ASSERT_NE(start(), nullptr);
    SendMessage(queueList, LB_SETSEL, TRUE, 1);
    SendMessage(queueList, LB_SETSEL, TRUE, 3);
    command(CMD_RECEIVE);
    // The command takes the first entry before SendMessage returns, so the run can be looked at
    // here while it is still open; run_until_closed then brings it to its end.
    EXPECT_EQ(run.walkAll, 0);
    // walkIndex stands one past the entry in hand: entry 1 is being worked on, so the search for
    // the next selected one goes on at 2.
    EXPECT_EQ(run.walkIndex, 2);
    EXPECT_EQ(TestTransfer().url.path, "/1");
    EXPECT_EQ(TestTransfer().localDirectory, "C:\\DL");
    // The mode list is locked while the run is open, since a change of mode would load another
    // list under the walk; the end of the run unlocks it.
    EXPECT_FALSE(IsWindowEnabled(modeList));
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Awaiting_command", "No_such_site", "Awaiting_command",
                                                    "No_such_site", "Awaiting_command"}));
    EXPECT_TRUE(IsWindowEnabled(modeList));
}

// The walk counts in 32 bits: a 16-bit index would turn negative past entry 32,767.
TEST_F(QueueWalkTest, an_entry_far_beyond_32767_is_walked) {
    std::vector<std::string> urls;
    for (int i = 0; i < 40000; ++i) {
        urls.push_back("http://h/" + std::to_string(i));
    }
    write_receive_list(urls);
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 40000);
    // Only the last entry is selected, so the walk passes 39,999 others within the command and
    // ends up with an index of 40000.
    SendMessage(queueList, LB_SETSEL, TRUE, 39999);
    command(CMD_RECEIVE);
    EXPECT_EQ(run.walkIndex, 40000);
    EXPECT_EQ(TestTransfer().url.path, "/39999");
    ASSERT_TRUE(run_until_closed());
    QueueLineFields fields;
    SplitQueueLine(list_box_text(queueList, 39999), fields);
    EXPECT_EQ(fields.status, "No_such_site");
}

TEST_F(QueueWalkTest, without_a_selection_every_entry_is_walked) {
    write_receive_list({"ftp://h/a", "http://h:8080/b"});
    ASSERT_NE(start(), nullptr);
    command(CMD_RECEIVE);
    EXPECT_EQ(run.walkAll, 1);
    EXPECT_EQ(TestTransfer().protocol, 0);
    EXPECT_EQ(TestTransfer().url.host, "h");
    ASSERT_TRUE(run_until_closed());
    // The transfer still holds the last entry after the run has closed, which is how the second
    // URL's port can be read here.
    EXPECT_EQ(TestTransfer().url.port, 8080);
    EXPECT_EQ(statuses(), (std::vector<std::string>{"No_such_site", "No_such_site"}));
}

TEST_F(QueueWalkTest, the_walk_decides_whether_an_ftp_url_speaks_http_to_the_proxy) {
    struct Route {
        const char* name;
        int firewall;
        int ftpScript;
        int16_t protocol;
    };
    write_receive_list({"ftp://h/a"});
    ASSERT_NE(start(), nullptr);
    // The list is not written again between the rounds. The entry ends each round as No_such_site
    // and is still taken by the next command, so a failed status does not keep an entry out of the
    // walk.
    for (const Route& r :
         {Route{"direct", 0, 0, PROTOCOL_FTP}, Route{"http-style proxy", 1, 0, PROTOCOL_HTTP},
          Route{"proxy with login script", 1, 1, PROTOCOL_FTP}}) {
        SCOPED_TRACE(r.name);
        settings.Firewall = r.firewall;
        settings.UseFTPScript = r.ftpScript;
        command(CMD_RECEIVE);
        EXPECT_EQ(TestTransfer().protocol, r.protocol);
        EXPECT_EQ(TestTransfer().url.protocol, PROTOCOL_FTP) << "the URL itself stays what it is";
        ASSERT_TRUE(run_until_closed());
    }
}

TEST_F(QueueWalkTest, a_bad_link_is_marked_reported_and_passed) {
    write_receive_list({"news:alt.test", "http://h/ok"});
    ASSERT_NE(start(), nullptr);
    command(CMD_RECEIVE);
    // The message is already there when the command returns: the bad first entry is dealt with in
    // the same call that goes on to take the second.
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"error: Bad link"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_TASKMODAL);
    EXPECT_EQ(headless::message_boxes()[0].owner, nullptr);
    EXPECT_EQ(list_box_text(queueList, 0), "03/07/97 14:05\tBad_URL_specified\tnews:alt.test");
    EXPECT_EQ(run.walkIndex, 2) << "the walk went on to the next entry";
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Bad_URL_specified", "No_such_site"}));
    const std::string file = read_file(folder.path("urlr.txt"));
    // Only the first record is compared; the 2 added to the position keeps its CR LF in the piece.
    // Unlike the list line, the record in the file also holds the directory, between date and
    // status.
    EXPECT_EQ(file.substr(0, file.find("\r\n") + 2),
              "03/07/97 14:05 C:\\DL Bad_URL_specified\t news:alt.test\r\n");
}

TEST_F(QueueWalkTest, a_bad_link_as_last_entry_ends_the_list) {
    write_receive_list({"http://h/ok", "http://h/%4"});
    ASSERT_NE(start(), nullptr);
    command(CMD_RECEIVE);
    // The bad entry has no successor to start, so the walk itself has to find the list at its end
    // and let the run close.
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"error: Bad link"})) << "a bad escape is a bad link";
    EXPECT_EQ(statuses(), (std::vector<std::string>{"No_such_site", "Bad_URL_specified"}));
}

TEST_F(QueueWalkTest, receive_now_in_send_mode_reloads_the_receive_list_and_walks_it_all) {
    write_receive_list({"http://h/0", "http://h/1"});
    ASSERT_NE(start(), nullptr);
    // This selection is made in the receive list and is gone after the two mode switches. Were it
    // kept, only entry 1 would be walked and entry 0 would still be waiting at the end.
    SendMessage(queueList, LB_SETSEL, TRUE, 1);
    SwitchMode(MODE_SEND);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 0);
    command(CMD_RECEIVE);
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
    EXPECT_EQ(SendMessage(modeList, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(run.walkAll, 1) << "the reload dropped the selection";
    ASSERT_TRUE(run_until_closed());
    EXPECT_EQ(statuses(), (std::vector<std::string>{"No_such_site", "No_such_site"}));
}

}  // namespace
