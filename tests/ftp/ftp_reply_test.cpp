// The reply reader and the command sender on a real loopback control connection, with the server's
// replies arriving whole, byte by byte, and split at every point.
#include <gtest/gtest.h>

#include <algorithm>

#include "ftp/ftp_session.h"
#include "tests/ftp/ftp_control_fixture.h"
#include "tests/support/test_transfer.h"

namespace {

// Checks how a reply is put together from the bytes of the control connection and how a command
// finds its own reply. One table of replies runs three ways: sent whole, received one byte per
// call, and sent in two pieces. The cases of a test share one connection, so each must use up its
// reply exactly or it would spoil the next. The other tests cover a hang-up, a cancel, and
// greetings that come before or after the command.
struct ReplyCase {
    const char* name;
    std::string text;
    int code;
    std::string replyText;
};

// Long enough to overflow the line kept: "550 " and the 1020 characters expected back make 1024
// bytes, and the rest is dropped.
const std::string LONG_TEXT(2000, 'x');

// A reply ends at a line of three digits and a blank, so "211-x" and " MDTM" are passed over and
// "123" alone is no reply. In the last row the overlong line ends in " 550 no", which must be
// dropped with it and not be taken for a reply of its own.
const ReplyCase replyCases[] = {
    {"one_line", "200 Type set to I.\r\n", 200, "Type set to I."},
    {"multi_line", "211-Features:\r\n MDTM\r\n211-x\r\n211 End\r\n", 211, "End"},
    {"three_digits_without_blank_are_no_reply", "123\r\n150 Opening\r\n", 150, "Opening"},
    {"code_only", "220 \r\n", 220, ""},
    {"short_and_empty_lines_are_dropped", "\r\n1\r\n12 \r\n331 Password\r\n", 331, "Password"},
    {"a_bare_line_feed_ends_a_line", "100 a\n", 100, "a"},
    {"lines_ended_by_line_feeds_alone", "211-x\n211 End\n", 211, "End"},
    {"a_long_reply_keeps_what_fits", "550 " + LONG_TEXT + "\r\n", 550, LONG_TEXT.substr(0, 1020)},
    {"a_long_text_line_is_dropped_to_its_end", "250-" + LONG_TEXT + " 550 no\r\n250 Done\r\n", 250, "Done"},
};

// Every point of a short reply; of a long one, its start, the end of the line buffer and its end.
std::vector<size_t> split_points(const std::string& text) {
    std::vector<size_t> points;
    for (size_t at = 1; at < text.size(); ++at) {
        // The 2006 bytes of the long 550 reply give 1 to 7, 1017 to 1031 and 1999 to 2005: 29
        // points in place of 2005, each of which costs a reply sent over the connection.
        if (text.size() < 100 || at < 8 || (at > 1016 && at < 1032) || at + 8 > text.size()) {
            points.push_back(at);
        }
    }
    return points;
}

class FtpReplyTest : public FtpControlTest {
  protected:
    void expect_reply(const ReplyCase& c, const std::string& how) {
        const FtpReply reply = ReadFtpReply(TestTransfer());
        EXPECT_EQ(reply.code, c.code) << c.name << ", " << how;
        EXPECT_EQ(reply.text, c.replyText) << c.name << ", " << how;
        char extra;
        // Asks for one more byte after the reply. Getting 0 shows that nothing of it was left for
        // the next case.
        EXPECT_EQ(ReadControlBytes(TestTransfer(), &extra, 1).value, 0)
            << c.name << ", " << how << ": read past the reply";
    }
};

TEST_F(FtpReplyTest, reads_each_reply_sent_whole) {
    for (const ReplyCase& c : replyCases) {
        server.say({c.text});
        expect_reply(c, "whole");
    }
}

TEST_F(FtpReplyTest, reads_each_reply_received_byte_by_byte) {
    // Ignores the size asked for and hands over a single byte per call, however much has arrived.
    SocketSpy::recv = [](SOCKET s, char* buffer, int) { return SocketSpy::realRecv(s, buffer, 1, 0); };
    for (const ReplyCase& c : replyCases) {
        server.say({c.text});
        expect_reply(c, "byte by byte");
    }
}

TEST_F(FtpReplyTest, reads_each_reply_split_at_every_point) {
    for (const ReplyCase& c : replyCases) {
        for (size_t at : split_points(c.text)) {
            // Each piece takes a turn of its own, so the second is sent later than the first.
            server.say({c.text.substr(0, at), c.text.substr(at)});
            expect_reply(c, "split at " + std::to_string(at));
        }
    }
}

TEST_F(FtpReplyTest, a_connection_closed_inside_a_reply_is_lost) {
    // Has neither a line end nor a final line, so the close comes while the reply is still open.
    server.say({"226-Transfer"});
    server.close_after_saying();
    EXPECT_EQ(ReadFtpReply(TestTransfer()).code, LOST_CONNECTION);
}

TEST_F(FtpReplyTest, cancel_ends_the_wait_for_a_reply) {
    server.say({"150 "});
    // Takes the place of the fixture's hook, so the server has no more turns and the first message
    // of any kind sets the cancel.
    message_hook() = [](UINT, WPARAM, LPARAM) { TestTransfer().cancelRequested = 1; };
    EXPECT_EQ(ReadFtpReply(TestTransfer()).code, -1);
}

TEST_F(FtpReplyTest, a_greeting_is_skipped_and_the_command_gets_its_own_reply) {
    // Sent in three turns, all before the server reads the command. The middle line has no code,
    // and the closing "220 " must not pass for the reply to USER.
    server.say({"220-Quorbel test peer\r\n", "Users: anonymous\r\n", "220 \r\n"});
    server.reply({"331 Username ok, send password.\r\n"});
    const FtpReply reply = SendFtpCommand(TestTransfer(), "USER anonymous\r\n");
    EXPECT_EQ(reply.code, 331);
    EXPECT_EQ(reply.text, "Username ok, send password.");
    EXPECT_EQ(server.commands(), std::vector<std::string>{"USER anonymous"});
}

TEST_F(FtpReplyTest, a_greeting_after_the_command_is_skipped_too) {
    // Both lines go out as one answer to PASS, so the greeting comes after the command and is
    // followed at once by the reply that counts.
    server.reply({"220 late hello\r\n230 Login successful.\r\n"});
    EXPECT_EQ(SendFtpCommand(TestTransfer(), "PASS x\r\n").code, 230);
}

}  // namespace
