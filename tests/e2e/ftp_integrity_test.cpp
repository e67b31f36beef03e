// FTP downloads and uploads against a scripted loopback server that misbehaves: an entry counts as
// done only when the server's final reply and the sizes say so, each transfer has its own type, and
// a server that stops answering ends the entry instead of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "tests/support/canned_http_server.h"
#include "tests/support/peer_servers.h"
#include "tests/support/program_run.h"
#include "tests/support/scripted_ftp_server.h"

namespace {

constexpr int BOUND_SECONDS = 40;

// No line ends, so that both transfer types carry it unchanged.
std::string file_of(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return bytes;
}

const std::string FILE_3000 = file_of(3000);

std::string sized_150(int bytes) {
    return "150 Opening BINARY mode data connection for f.bin (" + std::to_string(bytes) + " bytes).\r\n";
}

class FtpIntegrityTest : public ::testing::Test {
  protected:
    void profile(const std::string& lines) { write_file(folder.path("p.ini"), "[Quorbel]\n" + lines); }
    ProgramRun quorbel(const std::string& args) { return run_quorbel_in(folder, args, "", BOUND_SECONDS); }
    std::string local(const std::string& name) const { return read_file(folder.path(name)); }
    bool listed_as(const std::string& status, const std::string& url) const {
        return local("urlr.txt").find(" " + status) != std::string::npos &&
               local("urlr.txt").find(url) != std::string::npos;
    }

    TempFolder folder;
};

// The command that went out before `command` last: the type a transfer used.
std::string type_before(const std::vector<std::string>& commands, const std::string& command) {
    std::string type;
    for (const std::string& line : commands) {
        if (line.rfind("TYPE", 0) == 0) {
            type = line;
        }
        if (line.rfind(command, 0) == 0) {
            return type;
        }
    }
    return "no " + command;
}

struct DownloadCase {
    const char* name;
    FtpScript script;
    std::string before;  // the local file before the run; empty: none
    bool done;
    std::string after;  // the local file afterwards, when it matters
};

void PrintTo(const DownloadCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<DownloadCase> download_cases() {
    auto script = [](auto change) {
        FtpScript s;
        s.file = FILE_3000;
        change(s);
        return s;
    };
    return {
        {"ends_with_226", script([](FtpScript&) {}), "", true, FILE_3000},
        {"ends_with_250", script([](FtpScript& s) { s.finalReply = "250 Done.\r\n"; }), "", true, FILE_3000},
        {"aborted_with_426_after_1000_bytes", script([](FtpScript& s) {
             s.sendBytes = 1000;
             s.finalReply = "426 Connection closed; transfer aborted.\r\n";
         }),
         "", false, FILE_3000.substr(0, 1000)},
        {"no_data_and_no_final_reply", script([](FtpScript& s) {
             s.sendBytes = 0;
             s.closeAfterData = true;
         }),
         "", false, ""},
        {"more_bytes_than_announced_without_size", script([](FtpScript& s) {
             s.retrReply = sized_150(1000);
             s.replies = {{"SIZE", "502 Not implemented.\r\n"}};
         }),
         "", false, ""},
        {"fewer_bytes_than_announced", script([](FtpScript& s) {
             s.retrReply = sized_150(3000);
             s.sendBytes = 1000;
         }),
         "", false, FILE_3000.substr(0, 1000)},
        {"rest_ignored_and_whole_file_sent", script([](FtpScript& s) {
             s.retrReply = sized_150(3000);
             s.ignoreRest = true;
         }),
         FILE_3000.substr(0, 1000), false, ""},
    };
}

class FtpDownloadEndTest : public FtpIntegrityTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(FtpDownloadEndTest, done_only_on_a_final_success_reply_and_a_matching_size) {
    const DownloadCase& c = GetParam();
    ScriptedFtpServer server(c.script);
    ASSERT_NE(server.port(), 0);
    if (!c.before.empty()) {
        write_file(folder.path("f.bin"), c.before);
    }
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, c.done ? 0 : 1) << run.output;
    if (c.done) {
        EXPECT_EQ(local("urlr.txt"), "");
        EXPECT_NE(local("logr.txt").find(server.url("/f.bin")), std::string::npos);
    } else {
        EXPECT_TRUE(listed_as("Lost_Connection_(", server.url("/f.bin"))) << local("urlr.txt");
        EXPECT_EQ(local("logr.txt"), "");
        EXPECT_EQ(run.output.find("Done"), std::string::npos) << run.output;
    }
    if (!c.after.empty() || c.done) {
        const std::string got = local("f.bin");
        EXPECT_TRUE(got == c.after) << got.size() << " bytes instead of " << c.after.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, FtpDownloadEndTest, ::testing::ValuesIn(download_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpIntegrityTest, a_user_logged_in_by_230_sends_no_password) {
    FtpScript script;
    script.file = FILE_3000;
    script.replies = {{"USER", "230 Logged in without password.\r\n"},
                      {"PASS", "503 Already logged in.\r\n"}};
    ScriptedFtpServer server(script);
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("f.bin") == FILE_3000) << local("f.bin").size() << " bytes";
    const auto commands = server.commands();
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(),
                             [](const std::string& c) { return c.rfind("PASS", 0) == 0; }));
}

TEST_F(FtpIntegrityTest, a_user_that_needs_an_account_fails_without_password_or_transfer) {
    FtpScript script;
    script.file = FILE_3000;
    script.replies = {{"USER", "332 Need account for login.\r\n"}};
    ScriptedFtpServer server(script);
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(listed_as("Connect_Failed", server.url("/f.bin"))) << local("urlr.txt");
    for (const std::string& command : server.commands()) {
        EXPECT_TRUE(command.rfind("PASS", 0) != 0 && command.rfind("RETR", 0) != 0) << command;
    }
}

struct TypeCase {
    const char* name;
    int filetype;  // the Filetype setting
    const char* path;
    const char* type;
};

void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpTypeTest : public FtpIntegrityTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FtpTypeTest, the_setting_overrides_the_type_of_the_name) {
    const TypeCase& c = GetParam();
    FtpScript script;
    script.file = FILE_3000;
    ScriptedFtpServer server(script);
    profile("Filetype=" + std::to_string(c.filetype) + "\n");
    const ProgramRun run = quorbel("add " + server.url(c.path) + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(type_before(server.commands(), "RETR"), c.type);
}

INSTANTIATE_TEST_SUITE_P(Filetypes, FtpTypeTest,
                         ::testing::Values(TypeCase{"auto_text", 0, "/notes.txt", "TYPE A N"},
                                           TypeCase{"auto_binary", 0, "/data.bin", "TYPE I"},
                                           TypeCase{"binary_text_name", 1, "/notes.txt", "TYPE I"},
                                           TypeCase{"ascii_binary_name", 2, "/data.bin", "TYPE A N"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtpIntegrityTest, an_upload_after_a_text_download_goes_out_in_the_type_of_its_own_name) {
    FtpScript script;
    script.file = FILE_3000;
    ScriptedFtpServer server(script);
    const std::string binary = std::string("\r\n\0\n\r", 5) + FILE_3000;
    write_file(folder.path("data.bin"), binary);
    const ProgramRun run = quorbel("add " + server.url("/notes.txt") + " send-to " + server.url("/in/") +
                                   " data.bin receive send");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(type_before(server.commands(), "STOR"), "TYPE I");
    EXPECT_TRUE(server.stored() == binary) << server.stored().size() << " bytes";
}

// The line ends change for FTP's ASCII type only: an HTTP text after an FTP one, and a binary file
// with CR LF in it, arrive as they were sent.
TEST_F(FtpIntegrityTest, only_an_ftp_text_download_has_its_line_ends_changed) {
    const std::string lines = "one\r\ntwo\r\n\r";
    FtpScript script;
    script.file = lines;
    ScriptedFtpServer server(script);
    // More than the answer's first read, so that the download pump reads most of it.
    std::string page;
    while (page.size() < 1024 * 1024) {
        page += lines;
    }
    CannedHttpServer web("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" +
                         page);
    const ProgramRun run = quorbel("add " + server.url("/notes.txt") + " add " + web.url("/web.txt") +
                                   " add " + server.url("/data.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(local("notes.txt"), "one\ntwo\n\r");
    EXPECT_TRUE(local("web.txt") == page) << local("web.txt").size() << " bytes";
    EXPECT_EQ(local("data.bin"), lines);
}

// Servers refuse REST in ASCII type, so a text file is fetched whole rather than failing each pass.
TEST_F(FtpIntegrityTest, a_partial_text_file_is_fetched_whole_without_rest) {
    FtpScript script;
    script.file = FILE_3000;
    script.replies = {{"REST", "504 REST not allowed in ASCII mode.\r\n"}};
    ScriptedFtpServer server(script);
    write_file(folder.path("notes.txt"), "old start");
    const ProgramRun run = quorbel("add " + server.url("/notes.txt") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(local("notes.txt") == FILE_3000) << local("notes.txt").size() << " bytes";
    for (const std::string& command : server.commands()) {
        EXPECT_NE(command.rfind("REST", 0), 0u) << command;
    }
}

class FtpActiveRefusalTest : public FtpIntegrityTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FtpActiveRefusalTest, a_refusal_while_waiting_for_the_data_connection_ends_the_wait) {
    FtpScript script;
    script.file = FILE_3000;
    script.activeRefusal = GetParam();
    ScriptedFtpServer server(script);
    profile("Passive=0\n");
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(local("logr.txt"), "");
    EXPECT_EQ(local("urlr.txt").find("Awaiting_command"), std::string::npos) << local("urlr.txt");
}

INSTANTIATE_TEST_SUITE_P(Replies, FtpActiveRefusalTest,
                         ::testing::Values("425 Can't open data connection.\r\n",
                                           "426 Connection closed; transfer aborted.\r\n"));

struct StallCase {
    const char* name;
    FtpScript script;
    bool upload;
};

void PrintTo(const StallCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpStallTest : public FtpIntegrityTest, public ::testing::WithParamInterface<StallCase> {};

// The stalled entry fails and the next entry still runs.
TEST_P(FtpStallTest, a_server_that_stops_answering_ends_the_entry_after_the_stall_timeout) {
    const StallCase& c = GetParam();
    ScriptedFtpServer stalled(c.script);
    FtpScript good;
    good.file = FILE_3000;
    ScriptedFtpServer server(good);
    profile("StallTimeout=2\n");
    write_file(folder.path("up.bin"), FILE_3000);
    const std::string args =
        c.upload ? "send-to " + stalled.url("/in/") + " up.bin send-to " + server.url("/in/") + " up.bin send"
                 : "add " + stalled.url("/f.bin") + " add " + server.url("/g.bin") + " receive";
    const ProgramRun run = quorbel(args);
    ASSERT_NE(run.status, RUN_TIMED_OUT) << "the run waited for ever";
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string list = local(c.upload ? "urls.txt" : "urlr.txt");
    EXPECT_NE(list.find(" Lost_Connection_("), std::string::npos) << list;
    EXPECT_EQ(list.find(server.url("/")), std::string::npos) << "the next entry ran: " << list;
    if (c.upload) {
        EXPECT_TRUE(server.stored() == FILE_3000) << server.stored().size() << " bytes";
    } else {
        EXPECT_TRUE(local("g.bin") == FILE_3000) << local("g.bin").size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpStallTest,
                         ::testing::Values(StallCase{"silent",
                                                     [] {
                                                         FtpScript s;
                                                         s.greeting = "";
                                                         return s;
                                                     }(),
                                                     false},
                                           StallCase{"no_final_reply_to_retr",
                                                     [] {
                                                         FtpScript s;
                                                         s.file = FILE_3000;
                                                         s.finalReply = "";
                                                         return s;
                                                     }(),
                                                     false},
                                           StallCase{"no_final_reply_to_stor",
                                                     [] {
                                                         FtpScript s;
                                                         s.finalReply = "";
                                                         return s;
                                                     }(),
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    long long sizeAfter;  // of the local file, changed once the server has the first bytes
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpUploadChangeTest : public FtpIntegrityTest, public ::testing::WithParamInterface<ChangeCase> {};

// Large enough that the change comes while the file is still being read.
TEST_P(FtpUploadChangeTest, a_file_that_changes_while_it_is_sent_fails_the_entry) {
    const std::string contents = file_of(32 * 1024 * 1024);
    write_file(folder.path("up.bin"), contents);
    FtpScript script;
    const std::string path = folder.path("up.bin");
    const long long sizeAfter = GetParam().sizeAfter;
    script.duringStor = [path, sizeAfter] {
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(sizeAfter));
    };
    ScriptedFtpServer server(script);
    const ProgramRun run = quorbel("send-to " + server.url("/in/") + " up.bin send");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("File read error"), std::string::npos) << run.output;
    EXPECT_EQ(local("logs.txt"), "");
    EXPECT_LE(server.stored().size(), contents.size()) << "no more than the size it had at the start";
}

INSTANTIATE_TEST_SUITE_P(Changes, FtpUploadChangeTest,
                         ::testing::Values(ChangeCase{"grows", 32 * 1024 * 1024 + 1000},
                                           ChangeCase{"shrinks", 1024 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replies ended by LF alone: whether they are read or time out, the run goes on.
TEST_F(FtpIntegrityTest, replies_ending_in_lf_only_do_not_hold_the_run) {
    FtpScript script;
    script.file = FILE_3000;
    script.lfOnly = true;
    ScriptedFtpServer server(script);
    profile("StallTimeout=2\n");
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    ASSERT_NE(run.status, RUN_TIMED_OUT) << "the run waited for ever";
    EXPECT_EQ(local("urlr.txt").find("Awaiting_command"), std::string::npos) << local("urlr.txt");
}

bool sent_command(const ScriptedFtpServer& server, const std::string& word) {
    const auto commands = server.commands();
    return std::any_of(commands.begin(), commands.end(),
                       [&](const std::string& c) { return c.rfind(word, 0) == 0; });
}

struct SizeCase {
    const char* name;
    FtpScript script;
    size_t before;  // bytes of the file already here
    bool done;
    const char* reason;  // in the run's output when the entry fails
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<SizeCase> size_cases() {
    auto script = [](std::string retrReply, std::map<std::string, std::string> replies = {}, long send = -1) {
        FtpScript s;
        s.file = FILE_3000;
        s.retrReply = std::move(retrReply);
        s.replies = std::move(replies);
        s.sendBytes = send;
        return s;
    };
    const std::string huge =
        "150 Opening BINARY mode data connection for f.bin (9223372036854775808 bytes).\r\n";
    return {
        // After REST one server announces the bytes to come, another the whole size; SIZE settles it.
        {"remaining_bytes_announced_after_rest", script(sized_150(2000)), 1000, true, ""},
        {"announced_figure_below_the_offset", script(sized_150(500)), 2500, true, ""},
        {"whole_size_announced_after_rest", script(sized_150(3000)), 1000, true, ""},
        {"short_data_whatever_the_figure", script(huge, {}, 1000), 0, false,
         "connection closed after 1000 of 3000"},
        {"size_reply_too_large", script("", {{"SIZE", "213 9223372036854775808\r\n"}}), 0, false,
         "213 9223372036854775808"},
        {"size_reply_not_a_number", script("", {{"SIZE", "213 3000 bytes\r\n"}}), 0, false, "213 3000 bytes"},
        {"no_size_and_an_unfitting_figure", script(huge, {{"SIZE", "550 No size.\r\n"}}), 0, true, ""},
    };
}

class FtpSizeTest : public FtpIntegrityTest, public ::testing::WithParamInterface<SizeCase> {};

// A stalled wait would show as a time-out; the stall watch keeps a wrong turn short.
TEST_P(FtpSizeTest, the_size_comes_from_size_and_the_result_is_checked_against_it) {
    const SizeCase& c = GetParam();
    ScriptedFtpServer server(c.script);
    profile("StallTimeout=3\n");
    if (c.before > 0) {
        write_file(folder.path("f.bin"), FILE_3000.substr(0, c.before));
    }
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    ASSERT_NE(run.status, RUN_TIMED_OUT);
    EXPECT_EQ(run.status, c.done ? 0 : 1) << run.output;
    if (c.done) {
        EXPECT_TRUE(local("f.bin") == FILE_3000) << local("f.bin").size() << " bytes";
        EXPECT_NE(local("logr.txt").find(server.url("/f.bin")), std::string::npos);
    } else {
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_EQ(local("logr.txt"), "");
    }
    const auto commands = server.commands();
    const auto size = std::find(commands.begin(), commands.end(), "SIZE f.bin");
    EXPECT_TRUE(size < std::find_if(
                           commands.begin(), commands.end(),
                           [](const std::string& command) { return command.rfind("RE", 0) == 0; }))
        << "SIZE before REST and RETR";
}

INSTANTIATE_TEST_SUITE_P(Replies, FtpSizeTest, ::testing::ValuesIn(size_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The server is still sending (more than the sockets hold) when the program finds the local file
// too long: the data connection is closed first, so that the server can answer at all.
TEST_F(FtpIntegrityTest, a_local_file_longer_than_the_size_is_kept_without_waiting_for_the_stall) {
    FtpScript script;
    script.file = file_of(16 * 1024 * 1024);
    script.ignoreRest = true;
    script.replies = {{"SIZE", "213 1000\r\n"}};
    ScriptedFtpServer server(script);
    profile("StallTimeout=30\n");
    write_file(folder.path("f.bin"), FILE_3000.substr(0, 2000));
    const ProgramRun run = run_quorbel_in(folder, "add " + server.url("/f.bin") + " receive", "", 20);
    ASSERT_NE(run.status, RUN_TIMED_OUT) << "waited for a reply the server could not send";
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the local file has 2000 bytes, the remote one 1000"), std::string::npos)
        << run.output;
    EXPECT_TRUE(local("f.bin") == FILE_3000.substr(0, 2000));
}

class FtpFileExistsTest : public FtpIntegrityTest, public ::testing::WithParamInterface<bool> {};

// Found whole by SIZE before any data connection, or (without SIZE) by a REST at the end that
// brings nothing: left alone, not logged a second time.
TEST_P(FtpFileExistsTest, a_resumed_file_that_is_whole_already_is_file_exists) {
    const bool sizeKnown = GetParam();
    FtpScript script;
    script.file = FILE_3000;
    if (!sizeKnown) {
        script.replies = {{"SIZE", "502 Not implemented.\r\n"}};
    }
    ScriptedFtpServer server(script);
    write_file(folder.path("f.bin"), FILE_3000);
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("File Exists"), std::string::npos) << run.output;
    EXPECT_EQ(local("urlr.txt"), "");
    EXPECT_EQ(local("logr.txt"), "");
    EXPECT_TRUE(local("f.bin") == FILE_3000);
    EXPECT_EQ(sent_command(server, "RETR"), !sizeKnown);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FtpFileExistsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "by_size" : "by_rest_at_the_end"; });

struct RefusedPortCase {
    const char* name;
    bool upload;
};

void PrintTo(const RefusedPortCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpRefusedPortTest : public FtpIntegrityTest, public ::testing::WithParamInterface<RefusedPortCase> {};

TEST_P(FtpRefusedPortTest, a_refused_port_fails_the_entry_with_the_reply_and_sends_no_transfer) {
    FtpScript script;
    script.file = FILE_3000;
    script.replies = {{"PORT", "500 Illegal PORT command.\r\n"}};
    ScriptedFtpServer server(script);
    profile("Passive=0\n");
    write_file(folder.path("up.bin"), FILE_3000);
    const bool upload = GetParam().upload;
    const ProgramRun run = quorbel(upload ? "send-to " + server.url("/in/") + " up.bin send"
                                          : "add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("(500 Illegal PORT command.)"), std::string::npos) << run.output;
    EXPECT_FALSE(sent_command(server, upload ? "STOR" : "RETR"));
    EXPECT_EQ(local(upload ? "logs.txt" : "logr.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Directions, FtpRefusedPortTest,
                         ::testing::Values(RefusedPortCase{"download", false},
                                           RefusedPortCase{"upload", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One rule for the end of both directions: 226 and 250 accept the data, any other final reply
// fails the entry with that reply, and so does a control connection that ends without one.
struct FinalReplyCase {
    const char* name;
    const char* reply;    // empty: the control connection closes instead
    const char* verdict;  // empty: done; else what the entry's final line shows in brackets
};

void PrintTo(const FinalReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpFinalReplyTest : public FtpIntegrityTest,
                          public ::testing::WithParamInterface<std::tuple<FinalReplyCase, bool>> {};

TEST_P(FtpFinalReplyTest, only_226_or_250_after_the_data_counts_in_either_direction) {
    const auto& [c, upload] = GetParam();
    FtpScript script;
    script.file = FILE_3000;
    script.finalReply = c.reply;
    script.closeAfterData = std::string(c.reply).empty();
    ScriptedFtpServer server(script);
    write_file(folder.path("up.bin"), FILE_3000);
    const ProgramRun run = quorbel(upload ? "send-to " + server.url("/in/") + " up.bin send"
                                          : "add " + server.url("/f.bin") + " receive");
    const std::string log = local(upload ? "logs.txt" : "logr.txt");
    if (std::string(c.verdict).empty()) {
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(log, "");
    } else {
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(log, "");
        EXPECT_NE(run.output.find(std::string("(") + c.verdict + ")"), std::string::npos) << run.output;
    }
    EXPECT_TRUE((upload ? server.stored() : local("f.bin")) == FILE_3000) << "the data moved whole";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FtpFinalReplyTest,
    ::testing::Combine(
        ::testing::Values(FinalReplyCase{"transfer_complete_226", "226 Transfer complete.\r\n", ""},
                          FinalReplyCase{"file_action_done_250", "250 Done.\r\n", ""},
                          FinalReplyCase{"plain_ok_200", "200 OK.\r\n", "200 OK."},
                          FinalReplyCase{"refused_552", "552 Quota exceeded.\r\n", "552 Quota exceeded."},
                          FinalReplyCase{"none", "", "no final reply"}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_upload" : "_download");
    });

struct AbortCase {
    const char* name;
    bool passive;
    long sendBytes;  // before the 426; -1: no data connection at all
    const char* status;
};

void PrintTo(const AbortCase& c, std::ostream* out) {
    *out << c.name;
}

class FtpAbortTest : public FtpIntegrityTest, public ::testing::WithParamInterface<AbortCase> {};

// A 426 after 150 is a transfer broken off in either mode: what arrived is kept and counted.
TEST_P(FtpAbortTest, a_426_after_150_is_a_lost_connection_with_the_reply) {
    const AbortCase& c = GetParam();
    const std::string aborted = "426 Connection closed; transfer aborted.\r\n";
    FtpScript script;
    script.file = FILE_3000;
    if (c.sendBytes < 0) {
        script.activeRefusal = aborted;
        script.finalReply = "";
    } else {
        script.sendBytes = c.sendBytes;
        script.finalReply = aborted;
    }
    ScriptedFtpServer server(script);
    profile("Passive=" + std::to_string(c.passive) + "\n");
    const ProgramRun run = quorbel("add " + server.url("/f.bin") + " receive");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(listed_as(c.status, server.url("/f.bin"))) << local("urlr.txt");
    EXPECT_NE(run.output.find("(426 Connection closed; transfer aborted.)"), std::string::npos) << run.output;
    const size_t kept = c.sendBytes > 0 ? static_cast<size_t>(c.sendBytes) : 0;
    EXPECT_TRUE(local("f.bin") == FILE_3000.substr(0, kept)) << local("f.bin").size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FtpAbortTest,
    ::testing::Values(AbortCase{"passive_no_data", true, 0, "Lost_Connection_(000%)"},
                      AbortCase{"active_no_data_connection", false, -1, "Lost_Connection_(000%)"},
                      AbortCase{"active_no_data", false, 0, "Lost_Connection_(000%)"},
                      AbortCase{"active_after_1000_bytes", false, 1000, "Lost_Connection_(033%)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// REST and the size in the reply to RETR past 2 GiB, on a sparse file so that nothing moves but the
// tail.
TEST(FtpLargeFileTest, a_resume_past_2_gib_sends_a_64_bit_rest_and_checks_the_64_bit_size) {
    auto vsftpd = VsftpdPeer::start();
    if (!vsftpd) {
        GTEST_SKIP() << "vsftpd is not installed";
    }
    TempFolder folder;
    const long long size = 2147483648LL + 5000;
    const std::string tail = file_of(1000);
    auto sparse = [](const std::string& path, long long length, const std::string& end) {
        write_file(path, "");
        std::filesystem::resize_file(
            path, static_cast<std::uintmax_t>(length - static_cast<long long>(end.size())));
        std::ofstream(path, std::ios::binary | std::ios::app) << end;
    };
    sparse(vsftpd->root() + "/big.bin", size, tail);
    sparse(folder.path("big.bin"), size - 500, tail.substr(0, 500));
    const ProgramRun run = run_quorbel_in(folder, "add " + vsftpd->url("/big.bin") + " receive", "", 60);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(std::filesystem::file_size(folder.path("big.bin")), static_cast<std::uintmax_t>(size));
    std::ifstream in(folder.path("big.bin"), std::ios::binary);
    in.seekg(-1000, std::ios::end);
    std::string got(1000, '\0');
    in.read(got.data(), 1000);
    EXPECT_TRUE(got == tail);
    const std::string log = read_file(vsftpd->folder() + "/.run/vsftpd.log");
    EXPECT_NE(log.find("REST " + std::to_string(size - 500)), std::string::npos);
}

}  // namespace
