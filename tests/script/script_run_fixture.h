// A control connection as the connected step leaves it, with the proxy's end played by the test on
// the same thread: every millisecond the proxy takes a turn (timer 40 of the stand-in main window),
// in which it reads what came and, once the text it expects has arrived, sends its answer, one piece
// per turn. Timer 6 reaches the script as the main window procedure hands it on.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "net/waits.h"
#include "platform/headless/scripted_user.h"
#include "resources/ids.h"
#include "script/script_password.h"
#include "script/script_run.h"
#include "script/script_wait.h"
#include "settings/settings.h"
#include "tests/net/loopback_fixture.h"
#include "tests/support/connected_control.h"
#include "tests/support/progress_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"
#include "ui/password_dialog.h"

// Once `expect` has arrived (after what the steps before took), `answer` goes out piece by piece.
struct ProxyStep {
    std::string expect;
    std::vector<std::string> answer;
};

class ScriptPeer {
  public:
    void attach(SOCKET s) { socket_ = s; }
    void play(std::vector<ProxyStep> steps) { steps_.insert(steps_.end(), steps.begin(), steps.end()); }
    void close_when_played() { closeWhenPlayed_ = true; }
    const std::string& received() const { return received_; }

    void take_turn() {
        if (!socket_) {
            return;
        }
        char chunk[4096];
        int got;
        while ((got = ws_recv(socket_, chunk, sizeof chunk, 0)) > 0) {
            received_.append(chunk, static_cast<size_t>(got));
        }
        if (!pieces_.empty()) {
            ASSERT_EQ(ws_send(socket_, pieces_.front().data(), static_cast<int>(pieces_.front().size()), 0),
                      static_cast<int>(pieces_.front().size()));
            pieces_.pop_front();
            return;
        }
        if (!steps_.empty()) {
            const size_t at = received_.find(steps_.front().expect, taken_);
            if (at != std::string::npos) {
                taken_ = at + steps_.front().expect.size();
                pieces_.insert(pieces_.end(), steps_.front().answer.begin(), steps_.front().answer.end());
                steps_.pop_front();
            }
            return;
        }
        if (closeWhenPlayed_) {
            closesocket(socket_);
            socket_ = 0;
        }
    }

  private:
    SOCKET socket_ = 0;
    std::deque<ProxyStep> steps_;
    std::deque<std::string> pieces_;
    std::string received_;
    size_t taken_ = 0;
    bool closeWhenPlayed_ = false;
};

class ScriptRunTest : public LoopbackTest {
  protected:
    static constexpr UINT PROXY_TIMER = 40;  // outside the transfer's timers 1 to 28

    void SetUp() override {
        LoopbackTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        settings = Settings{};
        settings.InstallPrefix = native_to_dos(folder.path()) + "\\";
        SetScriptPasswordQuestion(AskLoginScriptPassword);  // as the main window does at start-up
        open_run_in_window();
        ASSERT_NE(ProgressWindow(), nullptr);
        connection.open(TestTransfer(), mainWindow);
        if (HasFatalFailure()) {
            return;
        }
        control = connection.ours;
        peer = connection.peer;
        proxy.attach(peer);
        TestTransfer().protocol = PROTOCOL_HTTP;
        TestTransfer().url.host = "h.ex";
        TestTransfer().url.port = 80;
        // A script that never ends is stopped by a Cancel after the bound.
        const uint64_t deadline = monotonic_milliseconds() + 8000;
        message_hook() = [this, deadline](UINT message, WPARAM wParam, LPARAM) {
            if (monotonic_milliseconds() > deadline) {
                TestTransfer().cancelRequested = 1;
            }
            if (message != WM_TIMER) {
                return;
            }
            if (wParam == PROXY_TIMER) {
                proxy.take_turn();
                if (everyTurn) {
                    everyTurn();
                }
            } else {
                OnScriptTimer(&TestTransfer(), mainWindow, static_cast<UINT>(wParam));
            }
        };
        SetTimer(mainWindow, PROXY_TIMER, 1, nullptr);
    }

    void TearDown() override {
        SetScriptPasswordQuestion(nullptr);
        CloseRun();
        connection.release();
        settings = Settings{};
        LoopbackTest::TearDown();
    }

    int run(const std::string& script) {
        write_file(folder.path("pxhttp.txt"), script);
        return RunLoginScript(TestTransfer(), mainWindow);
    }

    // The rest of the control connection that a later reader gets.
    static std::string left_for_the_next_reader() {
        std::string left;
        char byte;
        while (ReadControlBytes(TestTransfer(), &byte, 1).value == 1) {
            left += byte;
        }
        return left;
    }

    static std::vector<std::string> boxes() {
        std::vector<std::string> shown;
        for (const auto& box : headless::message_boxes()) {
            shown.push_back(box.caption + ": " + box.text);
        }
        return shown;
    }

    // Cancel results posted to the main window, handled or still queued.
    static size_t cancels_posted() {
        size_t n = 0;
        for (const SeenMessage& seen : seen_messages()) {
            n += seen.message == UM_TRANSFER_DONE && seen.wParam == TR_CANCELLED ? 1 : 0;
        }
        MSG msg;
        while (PeekMessage(&msg, mainWindow, UM_TRANSFER_DONE, UM_TRANSFER_DONE, PM_REMOVE)) {
            n += msg.wParam == TR_CANCELLED ? 1 : 0;
        }
        return n;
    }

    void press_cancel() { SendMessage(ProgressWindow(), WM_COMMAND, IDCANCEL, 0); }

    TempFolder folder;
    ConnectedControl connection;
    SOCKET control = 0;
    SOCKET peer = 0;
    ScriptPeer proxy;
    std::function<void()> everyTurn;
};
