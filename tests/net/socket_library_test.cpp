// Binding the socket library at start-up: every missing entry stops the program with its message.
#include <gtest/gtest.h>

#include "net/socket_api.h"
#include "tests/support/app_fixture.h"

namespace {

using SocketLibraryTest = AppFixture;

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

std::vector<ModuleDefinition> modules_with(std::vector<ModuleEntry> winsock) {
    return {{"winsock.dll", std::move(winsock)}, {"CTL3DV2.DLL", {}}};
}

TEST_F(SocketLibraryTest, binds_every_entry_and_starts) {
    ASSERT_NE(start(), nullptr);
    EXPECT_NE(socketApi.accept, nullptr);
    EXPECT_NE(socketApi.WSACancelAsyncRequest, nullptr);
}

TEST_F(SocketLibraryTest, each_missing_entry_stops_start_up_with_its_message) {
    const std::vector<std::pair<std::string, std::string>> table{
        {"recv", "Failed to get recv address"},
        {"WSAStartup", "Failed to get WSAStartup address"},
        {"send", "Failed to get send address"},
        {"socket", "Failed to load socket Address"},
        {"ioctlsocket", "Failed to load ioctlsocket address"},
        {"getsockopt", "Failed to getsockopt address"},
        {"setsockopt", "Failed to setsockopt address"},
        {"WSACleanup", "Failed to get WSACleanup address"},
        {"gethostbyname", "Failed to get gethostbynamePtr"},
        {"gethostbyaddr", "Failed to get gethostbyaddrPtr"},
        {"getservbyname", "Failed to getservbyname address"},
        {"htons", "Failed to get htons address"},
        {"connect", "Failed to get connectPtr"},
        {"closesocket", "Failed to get closesocketPtr"},
        {"WSACancelAsyncRequest", "Failed to get WSACancelAsyncRequestPtr"},
        {"inet_addr", "Failed to get inet_addrPtr"},
        {"WSAAsyncGetHostByName", "Failed to get WSAAsyncGetHostByNamePtr address"},
        {"WSAAsyncGetHostByAddr", "Failed to WSAAsyncGetHostByAddr address"},
        {"WSAAsyncGetServByName", "Failed to WSAAsyncGetServByName address"},
        {"WSAAsyncSelect", "Failed to get WSAAsyncSelectPtr"},
        {"WSAGetLastError", "Failed to WSAGetLastError address"},
        {"bind", "Failed to bind address"},
        {"listen", "Failed to listen address"},
        {"getsockname", "Failed to getsockname address"},
        {"accept", "Failed to accept address"},
        {"WSAAsyncGetHostAddresses", "Failed to get WSAAsyncGetHostAddresses address"},
        {"WSAConnectAddresses", "Failed to get WSAConnectAddresses address"},
        {"WSAStartTls", "Failed to get WSAStartTls address"},
    };
    for (const auto& [entry, message] : table) {
        headless::reset();
        set_module_table(modules_with(winsock_without(entry)));
        int exitCode = -5;
        EXPECT_EQ(start(&exitCode), nullptr) << entry;
        EXPECT_EQ(exitCode, 0) << entry;
        ASSERT_EQ(headless::message_boxes().size(), 1u) << entry;
        EXPECT_EQ(headless::message_boxes()[0].text, message);
        EXPECT_EQ(headless::message_boxes()[0].caption, "Error");
        EXPECT_EQ(headless::message_boxes()[0].flags, MB_TASKMODAL | MB_ICONSTOP);
    }
}

TEST_F(SocketLibraryTest, a_missing_library_and_a_failing_start_up_have_their_own_messages) {
    set_module_table({{"CTL3DV2.DLL", {}}});
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Error: Failed to load winsock library"}));

    headless::reset();
    auto refuse = [](WORD, WSADATA*) -> int { return WSAVERNOTSUPPORTED; };
    std::vector<ModuleEntry> entries = winsock_without("WSAStartup");
    entries.push_back({"WSAStartup", reinterpret_cast<FARPROC>(+refuse)});
    set_module_table(modules_with(entries));
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Error: Could not initialize socket start up"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_ICONSTOP);
}

}  // namespace
