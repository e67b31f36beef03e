// Binding the socket library at start-up: every missing entry stops the program with its message.
#include <gtest/gtest.h>

#include "net/socket_api.h"
#include "platform/kernel/letter_case.h"
#include "tests/support/app_fixture.h"

namespace {

using SocketLibraryTest = AppFixture;

// Copies the winsock table in its order and leaves out the entry called `name`. A name that
// matches nothing gives back the full table, so a misspelt argument would make a test run against
// a complete library.
std::vector<ModuleEntry> winsock_without(const std::string& name) {
    std::vector<ModuleEntry> entries;
    for (const ModuleEntry& entry : winsock_module_entries()) {
        if (name != entry.name &&
            !(name == "WSACancelAsyncRequest" && std::string(entry.name) == "WSACancelASyncRequest")) {
            entries.push_back(entry);
        }
    }
    return entries;
}

// CTL3DV2.DLL is listed with no entries, so the tables built here differ in winsock.dll alone.
std::vector<ModuleDefinition> modules_with(std::vector<ModuleEntry> winsock) {
    return {{"winsock.dll", std::move(winsock)}, {"CTL3DV2.DLL", {}}};
}

TEST_F(SocketLibraryTest, binds_every_entry_and_starts) {
    ASSERT_NE(start(), nullptr);
    EXPECT_NE(socketApi.accept, nullptr);
    EXPECT_NE(socketApi.WSACancelAsyncRequest, nullptr);
}

// Every entry the library offers is needed: without any one of them the program does not start,
// and its one message box says which entry it missed.
TEST_F(SocketLibraryTest, each_missing_entry_stops_start_up_with_a_message_naming_it) {
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(winsock_module_entries().empty());
    for (const ModuleEntry& missing : winsock_module_entries()) {
        const std::string entry = missing.name;
        // Each round needs an empty list of message boxes, because exactly one is expected per
        // missing entry.
        headless::reset();
        set_module_table(modules_with(winsock_without(entry)));
        // A value start() has to overwrite, so the 0 expected below shows that an exit code was
        // really stored.
        int exitCode = -5;
        EXPECT_EQ(start(&exitCode), nullptr) << entry;
        EXPECT_EQ(exitCode, 0) << entry;
        ASSERT_EQ(headless::message_boxes().size(), 1u) << entry;
        const headless::RecordedMessageBox& box = headless::message_boxes()[0];
        // Compared without regard to case, since the table's capitals can differ from the
        // message's, as in WSACancelASyncRequest.
        EXPECT_NE(lower_case(box.text).find(lower_case(entry)), std::string::npos)
            << entry << ": " << box.text;
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.flags, MB_TASKMODAL | MB_ICONSTOP);
    }
    // The loop only looks for the entry's name somewhere in the text; this pins the whole message
    // for one entry.
    headless::reset();
    set_module_table(modules_with(winsock_without("socket")));
    start();
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Error: Failed to load socket Address"}));
}

TEST_F(SocketLibraryTest, a_missing_library_and_a_failing_start_up_have_their_own_messages) {
    set_module_table({{"CTL3DV2.DLL", {}}});
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Error: Failed to load winsock library"}));

    headless::reset();
    auto refuse = [](WORD, WSADATA*) -> int { return WSAVERNOTSUPPORTED; };
    // The usual WSAStartup is taken out first, so that the refusing one is the only entry of that
    // name. Every entry can then be bound, and the failure comes from the call's nonzero result.
    std::vector<ModuleEntry> entries = winsock_without("WSAStartup");
    // The unary plus turns the captureless lambda into a plain function pointer, which the cast to
    // FARPROC needs.
    entries.push_back({"WSAStartup", reinterpret_cast<FARPROC>(+refuse)});
    set_module_table(modules_with(entries));
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Error: Could not initialize socket start up"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_ICONSTOP);
}

}  // namespace
