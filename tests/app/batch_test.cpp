// The command line and the batch front-end, run as the real binary.
#include <gtest/gtest.h>

#include <string>

#include "app/batch/command_line.h"
#include "tests/support/canned_http_server.h"
#include "tests/support/program_run.h"

namespace {

TEST(CommandLineTest, reads_options_and_commands) {
    const CommandLine line = ParseCommandLine({"--headless", "--profile", "p.ini", "add", "http://h/a",
                                               "send-to", "ftp://h/d/", "a", "b", "list", "send"});
    ASSERT_TRUE(line.error.empty()) << line.error;
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.profile, "p.ini");
    ASSERT_EQ(line.commands.size(), 3u);
    EXPECT_EQ(line.commands[0].args, (std::vector<std::string>{"http://h/a"}));
    EXPECT_EQ(line.commands[1].args, (std::vector<std::string>{"ftp://h/d/", "a", "b"}));
    EXPECT_EQ(line.commands[2].args, (std::vector<std::string>{"send"}));
}

TEST(CommandLineTest, words_that_are_no_commands_are_urls_for_the_window) {
    const CommandLine line = ParseCommandLine({"http://h/a", "--profile", "p.ini", "ftp://h/b"});
    ASSERT_TRUE(line.error.empty()) << line.error;
    EXPECT_FALSE(line.headless);
    EXPECT_EQ(line.urls, (std::vector<std::string>{"http://h/a", "ftp://h/b"}));
    EXPECT_FALSE(ParseCommandLine({"--headless", "http://h/a"}).error.empty());
}

TEST(CommandLineTest, refuses_what_it_cannot_use) {
    const std::vector<std::vector<std::string>> bad{{"--headless"},
                                                    {"--headless", "add"},
                                                    {"--headless", "send-to", "ftp://h/"},
                                                    {"--headless", "fetch"},
                                                    {"--headless", "list", "both"},
                                                    {"add", "http://h/a"},
                                                    {"--profile"},
                                                    {"--verbose"}};
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseCommandLine(args).error.empty()) << args.back();
    }
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

TEST(BatchTest, add_and_list_use_the_new_dialog_and_the_queue_file) {
    TempFolder folder;
    ProgramRun run =
        run_quorbel_in(folder, " add FTP://Example/Dir/File.txt add http://ann@h/x list", "secret\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\tAwaiting_command\tftp://Example/Dir/File.txt\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\tAwaiting_command\thttp://ann:******@h/x\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Enter your password for h: "), std::string::npos) << run.output;
    const std::string file = read_file(folder.path("urlr.txt"));
    EXPECT_NE(file.find("Awaiting_command\thttp://ann:secret@h/x\r\n"), std::string::npos) << file;
}

TEST(BatchTest, exits_2_on_a_bad_url_or_an_unknown_command) {
    TempFolder folder;
    ProgramRun run = run_quorbel_in(folder, " add h/f");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("h/f"), std::string::npos);
    EXPECT_EQ(read_file(folder.path("urlr.txt")), "");
    EXPECT_EQ(run_program_in(folder, "--headless nonsense").status, 2);
    EXPECT_EQ(run_program_in(folder, "--help").status, 0);
}

TEST(BatchTest, a_refused_url_is_shown_with_its_password_masked) {
    TempFolder folder;
    ProgramRun run = run_quorbel_in(folder, " add 'http://ann:s3cr@t@h'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output.find("s3cr"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("http://ann:******@h"), std::string::npos) << run.output;
}

// A list entry and the status of a run both carry bytes a server chose.
TEST(BatchTest, server_chosen_bytes_reach_the_terminal_escaped) {
    TempFolder folder;
    CannedHttpServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    ProgramRun run = run_quorbel_in(folder, " add '" + server.url("/a\x1b[2Jb.bin") + "' list receive");
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("/a\\x1b[2Jb.bin"), std::string::npos) << run.output;
}

// 65536 past a port that listens would reach it, wrapped round. The HTTP proxy is fine and is used.
TEST(BatchTest, a_proxy_port_past_65535_fails_the_entries_that_would_go_through_it) {
    TempFolder folder;
    CannedHttpServer proxy("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    const std::string port = std::to_string(proxy.port());
    write_file(folder.path("p.ini"),
               "[Quorbel]\nFirewall=1\nFirewallAddressHTTP=127.0.0.1\nFirewallPortHTTP=" + port +
                   "\nFirewallAddressFTP=127.0.0.1\nFirewallPortFTP=" + std::to_string(proxy.port() + 65536) +
                   "\n");
    ProgramRun run = run_quorbel_in(folder, " add http://127.0.0.1/a.bin add ftp://127.0.0.1/b.bin receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(read_file(folder.path("a.bin")), "hello");
    EXPECT_NE(run.output.find(
                  "ftp://127.0.0.1/b.bin: failed: Connect_Failed (Failed to connect: FirewallPortFTP "
                  "in the profile is " +
                  std::to_string(proxy.port() + 65536) + ", which is no port: give one from 1 to 65535)"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(proxy.connections(), 1);
}

// An 8-bit CSI starts an escape sequence on many terminals just as ESC [ does.
TEST(BatchTest, eight_bit_controls_and_broken_utf8_from_a_server_are_escaped) {
    TempFolder folder;
    CannedHttpServer server(
        "HTTP/1.0 404 Nicht gef\xc3\xbcnden \x9b"
        "2J \xc2\x9b"
        "31m \xff\r\nContent-Length: 0\r\n\r\n");
    ProgramRun run = run_quorbel_in(folder, " --verbose add '" + server.url("/a.bin") + "' receive");
    EXPECT_EQ(run.output.find('\x9b'), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\xff'), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(HTTP 404 Nicht gef\xc3\xbcnden \\x9b2J \\xc2\\x9b31m \\xff)"),
              std::string::npos)
        << run.output;
}

}  // namespace
