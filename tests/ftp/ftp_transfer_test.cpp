// The command sequence of a transfer against a scripted server: what goes out when the server
// declines a step that the real test servers never decline.
#include <gtest/gtest.h>

#include "ftp/ftp_transfer.h"
#include "settings/settings.h"
#include "tests/ftp/ftp_control_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"

namespace {

class FtpTransferStepsTest : public FtpControlTest {
  protected:
    void SetUp() override {
        FtpControlTest::SetUp();
        settings = Settings{};
        settings.DOWNLOAD = folder.path();
        TestTransfer().localName = "f.bin";
        TestTransfer().transferType = 1;
    }
    void TearDown() override {
        settings = Settings{};
        FtpControlTest::TearDown();
    }

    TempFolder folder;
    std::string acceptance;
};

TEST_F(FtpTransferStepsTest, a_refused_rest_fails_without_retr_after_a_refused_pasv) {
    write_file(folder.path("f.bin"), std::string(5000, 'p'));
    server.reply({"200 Binary.\r\n", "213 9000\r\n", "213 20240102030405\r\n",
                  "502 No passive mode here.\r\n", "200 PORT command successful.\r\n",
                  "502 REST not implemented.\r\n", "200 ASCII.\r\n"});
    const Stepped<bool> started =
        StartFtpTransfer(TestTransfer(), "RETR f.bin\r\n", FtpDirection::download, acceptance);
    EXPECT_EQ(started.result.outcome.kind, Outcome::failed);
    EXPECT_FALSE(started.result.connectionLost);
    const std::vector<std::string>& sent = server.commands();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0], "TYPE I");
    EXPECT_EQ(sent[1].rfind("SIZE ", 0), 0u) << sent[1];
    EXPECT_EQ(sent[2].rfind("MDTM ", 0), 0u) << sent[2];
    EXPECT_EQ(sent[3], "PASV");
    EXPECT_EQ(sent[4].rfind("PORT 127,0,0,1,", 0), 0u) << sent[4];
    EXPECT_EQ(sent[5], "REST 5000");
    EXPECT_EQ(sent[6], "TYPE A N");
    EXPECT_EQ(TestTransfer().listenSocket, 0u);
    EXPECT_EQ(read_file(folder.path("f.bin")), std::string(5000, 'p'));
}

TEST_F(FtpTransferStepsTest, a_refused_stor_sets_the_type_back_and_fails) {
    settings.Passive = 0;
    TestTransfer().transferType = 2;
    server.reply({"200 ASCII.\r\n", "200 PORT command successful.\r\n", "553 Could not create file.\r\n",
                  "200 ASCII.\r\n"});
    const Stepped<bool> started =
        StartFtpTransfer(TestTransfer(), "STOR up/notes.txt\r\n", FtpDirection::upload, acceptance);
    EXPECT_EQ(started.result.outcome.kind, Outcome::failed);
    EXPECT_FALSE(started.result.connectionLost);
    ASSERT_EQ(server.commands().size(), 4u);
    EXPECT_EQ(server.commands()[0], "TYPE A N");
    EXPECT_EQ(server.commands()[2], "STOR up/notes.txt");
    EXPECT_EQ(server.commands()[3], "TYPE A N");
    EXPECT_EQ(TestTransfer().listenSocket, 0u);
}

TEST_F(FtpTransferStepsTest, a_connection_lost_at_retr_is_reported_as_lost) {
    settings.ResumeOption = 1;
    server.reply({"200 Binary.\r\n", "550 No size here.\r\n", "550 No time here.\r\n",
                  "227 Entering Passive Mode (127,0,0,1,0,0).\r\n", "200 PORT ok.\r\n"});
    everyTurn = [this] {
        if (server.commands().size() == 6) {
            server.close_after_saying();
        }
    };
    EXPECT_TRUE(StartFtpTransfer(TestTransfer(), "RETR f.bin\r\n", FtpDirection::download, acceptance)
                    .result.connectionLost);
    EXPECT_EQ(server.commands().back(), "RETR f.bin");
}

}  // namespace
