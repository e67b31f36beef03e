/*
 * Runs real shell and Python processes to check how a peer's start, exit and stop are reported,
 * and that port blocks are usable. Each spawned process writes its output into a temporary folder
 * of its own test case. The scripts' sleeps last far longer than the waits, so a process that ends
 * early was ended by the test.
 */
#include "tests/support/peer_process.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/temp_folder.h"

namespace {

using std::chrono::milliseconds;

std::unique_ptr<PeerProcess> spawn_shell(const TempFolder& folder, const std::string& script) {
    return PeerProcess::spawn({"/bin/sh", "-c", script}, folder.path("output"));
}

// The Python text uses double quotes only, because the shell command that carries it wraps it in
// single quotes.
std::string listen_forever(int port) {
    return "import socket, time\n"
           "s = socket.socket()\n"
           "s.bind((\"127.0.0.1\", " +
           std::to_string(port) +
           "))\n"
           "s.listen()\n"
           "time.sleep(60)\n";
}

TEST(PeerProcessTest, reports_how_a_server_ended_before_listening) {
    // The second script ends its own shell by a signal, which is reported as 128 + 15 = 143.
    const struct {
        std::string script;
        int status;
    } cases[] = {{"echo said; exit 77", 77}, {"echo said; kill -TERM $$", 128 + SIGTERM}};
    for (const auto& test : cases) {
        TempFolder folder;
        auto process = spawn_shell(folder, test.script);
        ASSERT_TRUE(process);
        // Nothing listens on this port, so the wait can end only by the exit or the bound.
        EXPECT_EQ(process->waitListening(free_loopback_ports(1).front(), milliseconds(5000)),
                  PeerProcess::Start::exited);
        EXPECT_EQ(process->exitStatus(), test.status) << test.script;
        EXPECT_EQ(read_file(folder.path("output")), "said\n");
    }
}

TEST(PeerProcessTest, takes_only_its_own_socket_as_listening) {
    // Opened without SOCK_CLOEXEC, yet the child does not keep it: spawn marks descriptors from 3
    // up to close at the exec. Otherwise the child would hold this very socket and count as
    // listening.
    int other = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(other, 1), 0);
    ASSERT_EQ(::getsockname(other, reinterpret_cast<sockaddr*>(&address), &length), 0);
    TempFolder folder;
    // exec puts sleep in the shell's place, so the process stays alive without any socket during
    // the wait.
    auto process = spawn_shell(folder, "exec sleep 60");
    ASSERT_TRUE(process);
    EXPECT_EQ(process->waitListening(ntohs(address.sin_port), milliseconds(100)),
              PeerProcess::Start::timedOut);
    ::close(other);
}

TEST(PeerProcessTest, stop_ends_what_the_server_started_in_other_sessions_too) {
    TempFolder folder;
    const int port = free_loopback_ports(1).front();
    // Listening tells that the shell has forked both children.
    auto process = spawn_shell(
        folder, "sleep 60 & setsid sleep 60 & exec /usr/bin/python3 -c '" + listen_forever(port) + "'");
    ASSERT_TRUE(process);
    ASSERT_EQ(process->waitListening(port, milliseconds(5000)), PeerProcess::Start::listening);
    // Taken while the server lives: once it ends, the sleep in its own session has another parent
    // and can no longer be traced to it.
    auto processes = process->processes();
    // Python in place of the shell, the sleep in its group, and the setsid sleep, which is found
    // through its parent.
    ASSERT_EQ(processes.size(), 3u);
    EXPECT_TRUE(process->stop());
    for (pid_t pid : processes) {
        EXPECT_FALSE(process_alive(pid)) << pid;
    }
}

TEST(PeerProcessTest, free_ports_are_consecutive_and_bindable) {
    // Blocks start at multiples of 20 above 20000; the last of the 638 possible ones covers 32740
    // to 32759.
    auto ports = free_loopback_ports(20);
    ASSERT_EQ(ports.size(), 20u);
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i], ports.front() + static_cast<int>(i));
        EXPECT_TRUE(loopback_port_free(ports[i]));
    }
}

}  // namespace
