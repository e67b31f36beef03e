// EPSV replies and EPRT commands.
#include <gtest/gtest.h>

#include "ftp/extended_data_commands.h"

namespace {

// Checks the two texts of extended FTP data connections: the port read out of an EPSV reply and
// the EPRT command built from an address. A port of 0 means that the reply cannot be used, whether
// its form or its number is wrong.
TEST(ExtendedDataCommands, reads_the_port_of_extended_passive_replies) {
    const struct {
        const char* reply;
        uint16_t port;
    } cases[] = {
        {"229 Entering Extended Passive Mode (|||6446|)", 6446},
        {"229 Entering extended passive mode (|||23426|).", 23426},
        {"229 ok (!!!65535!)", 65535},
        {"229 ok (|||65536|)", 0},
        {"229 ok (|||0|)", 0},
        {"229 ok (||||)", 0},
        {"229 ok (|||12a|)", 0},
        {"229 ok (||1|80|)", 0},  // an address is not expected: the control connection's peer it is
        {"229 ok |||80|", 0},
        {"229 ok (|||80", 0},
        {"229 ok (|||80!)", 0},
        {"229 ok ( || |80|)", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtendedPassiveReplyPort(c.reply), c.port) << c.reply;
    }
}

// The flag picks the family number, 2 for IPv6 and 1 for IPv4, and the line end is part of the
// command.
TEST(ExtendedDataCommands, port_command_names_the_family) {
    EXPECT_EQ(ExtendedPortCommand("::1", true, 2121), "EPRT |2|::1|2121|\r\n");
    EXPECT_EQ(ExtendedPortCommand("127.0.0.1", false, 80), "EPRT |1|127.0.0.1|80|\r\n");
}

}  // namespace
