// The login on a loopback control connection: the user and password sent, the e-mail address read
// afresh from the profile, the replies that refuse it, and the cases with no FTP login at all.
#include <gtest/gtest.h>

#include "ftp/ftp_session.h"
#include "settings/settings.h"
#include "tests/ftp/ftp_control_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"

namespace {

// Runs FtpLogin against the scripted server and checks the commands sent and the outcome. SetUp
// points the profile at a temporary win.ini, leaves a different address in the settings and queues
// the greeting; a test then changes the profile or the user if it needs to, queues its replies and
// logs in. One parameterized suite covers which user and password are sent, the other which routes
// log in at all. TearDown resets the profile path and the settings, which are global and would
// reach the next test.
class FtpLoginTest : public FtpControlTest {
  protected:
    void SetUp() override {
        FtpControlTest::SetUp();
        set_profile_path(folder.path("win.ini"));
        settings = Settings{};
        settings.email = "read-at-start@example.org";  // the profile has changed since
        write_file(folder.path("win.ini"), "[quorbel]\nEMAIL=ann@example.org\n");
        // The server sends what it has to say before it reads any command, so the greeting
        // precedes the reply to USER.
        server.say({"220 (vsFTPd 3.0.3)\r\n"});
    }
    void TearDown() override {
        set_profile_path("");
        settings = Settings{};
        FtpControlTest::TearDown();
    }

    void use_url(const std::string& user, const std::string& password) {
        TestTransfer().url.loginUser = user;
        TestTransfer().url.loginPassword = password;
    }

    TempFolder folder;
};

// An empty user stands for anonymous, and an empty password for the e-mail address of the profile,
// even with a named user. The lines in sent have no CR LF, as the server strips it.
struct LoginCase {
    const char* name;
    std::string user;
    std::string password;
    std::vector<std::string> sent;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside LoginCase;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the parameter interface alone because FtpLoginTest is already a test class; TestWithParam
// would bring in a second Test base.
class FtpLoginSendsTest : public FtpLoginTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(FtpLoginSendsTest, sends_the_user_and_a_password_or_the_current_e_mail_address) {
    use_url(GetParam().user, GetParam().password);
    server.reply({"331 Please specify the password.\r\n", "230 Login successful.\r\n"});
    EXPECT_TRUE(FtpLogin(TestTransfer()).ok());
    EXPECT_EQ(server.commands(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Logins, FtpLoginSendsTest,
    ::testing::Values(LoginCase{"anonymous", "", "", {"USER anonymous", "PASS ann@example.org"}},
                      LoginCase{"named_user", "qtest", "qtest-pw", {"USER qtest", "PASS qtest-pw"}},
                      LoginCase{
                          "named_user_without_password", "ann", "", {"USER ann", "PASS ann@example.org"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpLoginTest, a_profile_without_an_e_mail_address_gives_the_placeholder) {
    // The section is there but has no e-mail key, which gives the placeholder guest@.
    write_file(folder.path("win.ini"), "[Quorbel]\nPassive=1\n");
    server.reply({"331 Password?\r\n", "230 Hello.\r\n"});
    EXPECT_TRUE(FtpLogin(TestTransfer()).ok());
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"USER anonymous", "PASS guest@"}));
}

TEST_F(FtpLoginTest, an_empty_password_is_not_sent) {
    // Here the key exists with nothing after it, unlike the missing key above. The expected result
    // is USER alone, without the placeholder.
    write_file(folder.path("win.ini"), "[Quorbel]\nemail=\n");
    server.reply({"230 No password needed.\r\n"});
    EXPECT_TRUE(FtpLogin(TestTransfer()).ok());
    EXPECT_EQ(server.commands(), std::vector<std::string>{"USER anonymous"});
}

TEST_F(FtpLoginTest, a_refused_password_fails_the_login) {
    use_url("qtest", "wrong");
    server.reply({"331 Please specify the password.\r\n", "530 Login incorrect.\r\n"});
    EXPECT_EQ(FtpLogin(TestTransfer()).outcome.kind, Outcome::connectFailed);
    EXPECT_EQ(server.commands().size(), 2u);
}

TEST_F(FtpLoginTest, a_refused_user_fails_without_a_password_sent) {
    server.reply({"530 This FTP server is anonymous only.\r\n"});
    use_url("root", "secret");
    EXPECT_EQ(FtpLogin(TestTransfer()).outcome.kind, Outcome::connectFailed);
    // The 530 to USER ends the login, so the password never goes out.
    EXPECT_EQ(server.commands(), std::vector<std::string>{"USER root"});
}

TEST_F(FtpLoginTest, a_server_that_hangs_up_loses_the_connection) {
    // The server closes on the turn after its greeting, before it reads a command, so USER gets no
    // answer. This must be reported as a lost connection.
    server.close_after_saying();
    EXPECT_TRUE(FtpLogin(TestTransfer()).connectionLost);
}

// The protocol and the two settings that decide the route; logsIn tells whether USER and PASS are
// expected.
struct RouteCase {
    const char* name;
    int16_t protocol;
    int firewall;
    int ftpScript;
    bool logsIn;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpLoginRouteTest : public FtpLoginTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(FtpLoginRouteTest, logs_in_only_when_the_request_goes_to_an_ftp_server) {
    TestTransfer().protocol = GetParam().protocol;
    settings.Firewall = GetParam().firewall;
    settings.UseFTPScript = GetParam().ftpScript;
    // Queued even for routes that must not log in, so that a wrong login runs to its end and shows
    // in the count of commands.
    server.reply({"331 Password?\r\n", "230 Hello.\r\n"});
    // Success on each route: having no login to do is no failure.
    EXPECT_TRUE(FtpLogin(TestTransfer()).ok());
    EXPECT_EQ(server.commands().size(), GetParam().logsIn ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FtpLoginRouteTest,
    ::testing::Values(RouteCase{"http", PROTOCOL_HTTP, 0, 0, false},
                      // Behind an HTTP-style proxy the walk has made the protocol HTTP already.
                      RouteCase{"ftp_through_http_style_proxy", PROTOCOL_HTTP, 1, 0, false},
                      RouteCase{"ftp_through_proxy_with_script", PROTOCOL_FTP, 1, 1, true},
                      RouteCase{"ftp_direct", PROTOCOL_FTP, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
