// The real program through a proxy that wants a login dialogue: the HTTP script is played before
// the request, a failed script ends the run, and a script without EXIT lets the transfer go on.
#include <gtest/gtest.h>

#include "tests/script/login_proxy.h"
#include "tests/support/program_run.h"

namespace {

const std::string BODY = "through the proxy\n";
// The length is computed from BODY, 18 bytes here, so the two cannot drift apart.
const std::string ANSWER =
    "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(BODY.size()) + "\r\n\r\n" + BODY;
// The host and port of the URL are only named to the proxy, never looked up.
const std::string URL = "http://f.ex:81/doc/r.txt";

// Each test gets its own folder holding the settings, the script and whatever the program writes,
// so no queue or download carries over.
class LoginScriptRunTest : public ::testing::Test {
  protected:
    ProgramRun receive_through(const LoginProxy& proxy, const std::string& script,
                               const std::string& url = URL) {
        // Port 0 means that the proxy could not open its listener, and the run would fail for that
        // reason alone.
        EXPECT_NE(proxy.port(), 0);
        // The proxy's port differs from run to run, so the settings file is written after the
        // proxy has started.
        write_file(folder.path("p.ini"),
                   "[Quorbel]\nFirewall=1\nFirewallAddressHTTP=127.0.0.1\n"
                   "FirewallPortHTTP=" +
                       std::to_string(proxy.port()) + "\nUseHTTPScript=1\n");
        write_file(folder.path("pxhttp.txt"), script);
        return run_quorbel_in(folder, "add " + url + " receive");
    }

    std::string local(const std::string& name) { return read_file(folder.path(name)); }

    TempFolder folder;
};

TEST_F(LoginScriptRunTest, the_script_names_the_site_to_the_proxy_before_the_request) {
    // The first step expects nothing, so the greeting goes out on connection. The script's ^M
    // arrives as a bare CR, and its lower-case texts still match "Host:" and "Connected".
    LoginProxy proxy({{"", "Proxy here.\r\nHost: "}, {"f.ex:81\r", "Connected"}}, ANSWER);
    const ProgramRun run =
        receive_through(proxy,
                        "! name the site\r\nTIMEOUT 5\r\nWAITSTRING \"host:\"\r\nSEND \"$SITE:$PORT^M\"\r\n"
                        "WAITSTRING \"connected\"\r\nEXIT\r\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("r.txt"), BODY);
    const std::string received = proxy.received();
    // rfind with position 0 tests for a prefix: the request must follow the script's 8 bytes
    // directly, with nothing between them.
    EXPECT_EQ(received.rfind("f.ex:81\rGET /doc/r.txt HTTP/1.0\r\n", 0), 0u) << received;
    // The finished entry leaves no record in the queue file.
    EXPECT_EQ(local("urlr.txt"), "");
}

TEST_F(LoginScriptRunTest, a_proxy_that_refuses_ends_the_run_with_script_failed) {
    // With no HTTP answer the proxy hangs up after "Denied.", so the text the script waits for
    // never comes.
    LoginProxy proxy({{"", "Host: "}, {"f.ex:81\r", "Denied.\r\n"}}, "");
    const ProgramRun run = receive_through(proxy,
                                           "TIMEOUT 5\r\nWAITSTRING \"host:\"\r\nSEND "
                                           "\"$SITE:$PORT^M\"\r\nWAITSTRING \"connected\"\r\nEXIT\r\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("Script failed"), std::string::npos) << run.output;
    // The entry stays queued for another try, its record in the rewritten shape with a blank after
    // the tab.
    EXPECT_NE(local("urlr.txt").find(" User_Cancelled_(000%)\t " + URL + "\r\n"), std::string::npos)
        << local("urlr.txt");
    // Compared whole rather than as a prefix, so any byte sent after the failure would show.
    EXPECT_EQ(proxy.received(), "f.ex:81\r") << "no request after the failed script";
}

TEST_F(LoginScriptRunTest, a_script_without_exit_is_reported_and_the_transfer_goes_on) {
    // Without steps the proxy goes straight to reading the request.
    LoginProxy proxy({}, ANSWER);
    const ProgramRun run = receive_through(proxy, "! nothing to say yet\r\n");
    // The missing EXIT is reported in the output but does not count as a failure: the exit status
    // is 0 and the file arrives.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("No exit found"), std::string::npos) << run.output;
    EXPECT_EQ(local("r.txt"), BODY);
}

TEST_F(LoginScriptRunTest, an_https_url_asks_for_its_tunnel_after_the_script) {
    LoginProxy proxy({{"", "Host: "}, {"f.ex:443\r", "Connected"}}, "HTTP/1.0 403 Forbidden\r\n\r\n");
    // The URL names no port, so $PORT has to become the https default, 443.
    const std::string url = "https://f.ex/doc/r.txt";
    const ProgramRun run = receive_through(proxy,
                                           "TIMEOUT 5\r\nWAITSTRING \"host:\"\r\nSEND "
                                           "\"$SITE:$PORT^M\"\r\nWAITSTRING \"connected\"\r\nEXIT\r\n",
                                           url);
    EXPECT_EQ(run.status, 1) << run.output;
    // The script's "f.ex:443\r" comes first, then CONNECT on the same connection. The proxy's 403
    // ends the run there, before any request for the document.
    EXPECT_EQ(proxy.received().rfind("f.ex:443\rCONNECT f.ex:443 HTTP/1.0\r\nHost: f.ex:443\r\n\r\n", 0), 0u)
        << proxy.received();
    EXPECT_NE(run.output.find("Proxy refused the tunnel"), std::string::npos) << run.output;
    // A refused tunnel is recorded as a failed connection, not as a cancelled transfer.
    EXPECT_NE(local("urlr.txt").find(" Connect_Failed\t " + url), std::string::npos) << local("urlr.txt");
}

}  // namespace
