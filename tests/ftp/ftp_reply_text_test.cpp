// What the program reads out of reply texts: the data port of a PASV reply and the size announced
// in the reply to RETR.
#include <gtest/gtest.h>

#include "ftp/announced_size.h"
#include "ftp/ftp_data_connection.h"
#include "ftp/remote_size.h"

namespace {

// Checks two parsers of reply texts, PassiveReplyPort and FindAnnouncedSize, without any
// connection. Each test walks a table of texts and prints the text of a row that fails.
TEST(PassiveReplyPortTest, reads_the_port_of_six_fields_in_parentheses) {
    const struct {
        const char* text;
        uint16_t port;
    } cases[] = {
        {"Entering Passive Mode (127,0,0,1,78,40).", 78 * 256 + 40},
        {"Entering Passive Mode (10,9,8,7,4,1)", 1025},
        {"=(192,168,0,1,255,255)", 65535},
        {"Entering Passive Mode 127,0,0,1,78,40", 0},
        {"Entering Passive Mode (127,0,0,1,78)", 0},
        {"Entering Passive Mode (127,0,0,1,78,)", 0},
        {"Entering Passive Mode (127,0,0,1,256,1)", 0},
        {"Entering Passive Mode (127,0,0,1,-1,1)", 0},
        {"Entering Passive Mode (127,0,0,1,0000000001,1)", 0},
        {"Entering Passive Mode (127,0,0,1,0,0)", 0},
        {"(", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // The port is the fifth field times 256 plus the sixth: 78,40 gives 19968 + 40 = 20008.
        // The result 0 means no usable port, whether the parentheses or a field are missing, a
        // field lies outside 0 to 255 or has ten digits, or the port itself is 0.
        EXPECT_EQ(PassiveReplyPort(c.text), c.port) << c.text;
    }
}

TEST(AnnouncedSizeTest, reads_the_size_in_parentheses_before_bytes_in_any_letter_case) {
    const struct {
        const char* text;
        bool found;
        // The text between the parenthesis and "bytes", in capitals and with its blanks kept.
        const char* shown;
        // Read from the start of the shown text, so "ABOUT 5 " gives 0 although a size counts as
        // found.
        int64_t bytes;
    } cases[] = {
        {"Opening BINARY mode data connection for f.bin (2000 bytes).", true, "2000 ", 2000},
        {"Opening data connection for a(1).zip (  77 BYTES)", true, "  77 ", 77},
        {"Opening data connection for bytes.bin (12 Bytes)", true, "12 ", 12},
        {"Opening data connection (about 5 bytes)", true, "ABOUT 5 ", 0},
        {"File status okay. About to open data connection.", false, "", 0},
        {"Data connection already open (bytes follow", true, "", 0},
        {"Opening 300 bytes (then more)", false, "", 0},
        {"Opening for f.bin (99999999999 bytes)", true, "99999999999 ", 99999999999},
        {"Opening for f.bin (99999999999999999999 bytes)", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto size = FindAnnouncedSize(c.text);
        // Fatal, so the rest of the table is not run after a wrong row. The last two rows mark the
        // range: 99999999999 needs more than 32 bits and is read, while twenty nines exceed
        // int64_t and give no size at all.
        ASSERT_EQ(size.has_value(), c.found) << c.text;
        if (size) {
            EXPECT_EQ(size->shown, c.shown) << c.text;
            EXPECT_EQ(size->bytes, c.bytes) << c.text;
        }
    }
}

TEST(SizeReplyTest, takes_a_213_size_that_fits_and_nothing_else) {
    const struct {
        FtpReply reply;
        int64_t size;
    } cases[] = {
        {{213, "3000"}, 3000},
        {{213, "0"}, 0},
        {{213, "3221225472 "}, 3221225472},
        {{213, "9223372036854775807"}, INT64_MAX},
        {{213, "9223372036854775808"}, UNUSABLE_SIZE},
        {{213, "99999999999999999999"}, UNUSABLE_SIZE},
        {{213, "-5"}, UNUSABLE_SIZE},
        {{213, "12abc"}, UNUSABLE_SIZE},
        {{213, "File size 3000"}, UNUSABLE_SIZE},
        {{213, ""}, UNUSABLE_SIZE},
        {{550, "Could not get file size."}, UNKNOWN_SIZE},
        {{502, "Command not implemented."}, UNKNOWN_SIZE},
        {{-16, ""}, UNKNOWN_SIZE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeFromReply(c.reply), c.size) << c.reply.code << " " << c.reply.text;
    }
}

// After REST one server announces the whole size and another the bytes to come: only SIZE, or
// a transfer from the start, settles which.
TEST(RemoteFileSizeTest, trusts_the_announced_figure_only_from_the_start) {
    const struct {
        const char* name;
        int64_t sizeReply;
        std::optional<int64_t> announced;
        int64_t offset;
        int64_t size;
    } cases[] = {
        {"size_reply_over_whole_figure", 20971520, 20971520, 10485760, 20971520},
        {"size_reply_over_remaining_figure", 20971520, 10485760, 10485760, 20971520},
        {"size_reply_over_figure_below_offset", 3221225472, 536870912, 2684354560, 3221225472},
        {"size_reply_without_figure", 3000, std::nullopt, 0, 3000},
        {"figure_from_the_start", UNKNOWN_SIZE, 3000, 0, 3000},
        {"figure_after_rest", UNKNOWN_SIZE, 2000, 1000, UNKNOWN_SIZE},
        {"nothing", UNKNOWN_SIZE, std::nullopt, 0, UNKNOWN_SIZE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoteFileSize(c.sizeReply, c.announced, c.offset), c.size) << c.name;
    }
}

}  // namespace
