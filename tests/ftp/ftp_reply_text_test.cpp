// What the program reads out of reply texts: the data port of a PASV reply and the size announced
// in the reply to RETR.
#include <gtest/gtest.h>

#include "ftp/announced_size.h"
#include "ftp/ftp_data_connection.h"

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

}  // namespace
