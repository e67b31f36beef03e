// A control connection as the connected step leaves it, with the server's end played by the test:
// every millisecond the server takes a turn (from the stand-in main window's timer) in which it
// sends the next piece of what it has to say and answers each command line it has received.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ftp/ftp_session.h"
#include "net/waits.h"
#include "resources/ids.h"
#include "tests/net/loopback_fixture.h"
#include "tests/support/connected_control.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/connection_events.h"
#include "transfer/run_commands.h"

class ScriptedServer {
  public:
    void attach(SOCKET s) { socket_ = s; }
    // Sent piece by piece, one piece per turn, before any reply.
    void say(std::vector<std::string> pieces) { pieces_.insert(pieces_.end(), pieces.begin(), pieces.end()); }
    // The replies to the commands, in order; a command with no reply left gets none.
    void reply(std::vector<std::string> replies) {
        replies_.insert(replies_.end(), replies.begin(), replies.end());
    }
    void close_after_saying() { closeWhenSaid_ = true; }
    // The command lines received, without CR LF.
    const std::vector<std::string>& commands() const { return commands_; }

    void take_turn() {
        if (!socket_) {
            return;
        }
        if (!pieces_.empty()) {
            send(pieces_.front());
            pieces_.pop_front();
            return;
        }
        if (closeWhenSaid_) {
            closesocket(socket_);
            socket_ = 0;
            return;
        }
        char chunk[4096];
        int got;
        while ((got = ws_recv(socket_, chunk, sizeof chunk, 0)) > 0) {
            received_.append(chunk, static_cast<size_t>(got));
        }
        size_t end;
        while ((end = received_.find("\r\n")) != std::string::npos) {
            commands_.push_back(received_.substr(0, end));
            received_.erase(0, end + 2);
            if (!replies_.empty()) {
                send(replies_.front());
                replies_.pop_front();
            }
        }
    }

  private:
    void send(const std::string& bytes) {
        ASSERT_EQ(ws_send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0),
                  static_cast<int>(bytes.size()));
    }

    SOCKET socket_ = 0;
    std::deque<std::string> pieces_;
    std::deque<std::string> replies_;
    std::vector<std::string> commands_;
    std::string received_;
    bool closeWhenSaid_ = false;
};

class FtpControlTest : public LoopbackTest {
  protected:
    static constexpr UINT SERVER_TIMER = 40;  // outside the transfer's timers 1 to 28

    void SetUp() override {
        LoopbackTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The handlers of a transfer's events act only while its run is open.
        open_run_in_window();
        ASSERT_NE(ProgressWindow(), nullptr);
        connection.open(TestTransfer(), mainWindow, {.overIpv6 = overIpv6});
        if (HasFatalFailure()) {
            return;
        }
        control = connection.ours;
        peer = connection.peer;
        server.attach(peer);
        ResetFtpReplies(TestTransfer());  // a new control connection, as FtpLogin starts one
        TestTransfer().protocol = PROTOCOL_FTP;
        TestTransfer().pairedFf = false;
        // The handler of the data connection's events is the program's own. A reader that never
        // returns is stopped by a Cancel after the bound, which is generous: replies sent a byte per
        // millisecond take seconds, more on a loaded machine or under the sanitizers.
        const uint64_t deadline = monotonic_milliseconds() + 30000;
        message_hook() = [this, deadline](UINT message, WPARAM wParam, LPARAM lParam) {
            if (monotonic_milliseconds() > deadline) {
                TestTransfer().cancelRequested = 1;
            }
            if (message == WM_TIMER && wParam == SERVER_TIMER) {
                server.take_turn();
                if (everyTurn) {
                    everyTurn();
                }
            } else if (message == UM_DATA_EVENT) {
                OnDataEvent(wParam, lParam);
            }
        };
        SetTimer(mainWindow, SERVER_TIMER, 1, nullptr);
    }

    void TearDown() override {
        CloseRun();
        connection.release();
        LoopbackTest::TearDown();
    }

    // Set by a suite whose control connection runs over ::1.
    bool overIpv6 = false;
    ConnectedControl connection;
    // What else the server's side does in each turn.
    std::function<void()> everyTurn;
    SOCKET control = 0;
    SOCKET peer = 0;
    ScriptedServer server;
};
