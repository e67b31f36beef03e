// Boots the program on the headless backend in a temporary program directory with its own profile,
// and drives it through messages and the scripted user.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "entry/transfer.h"
#include "platform/core/input_sources.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi_window.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"
#include "platform/winsock/winsock.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "tests/support/progress_run.h"
#include "tests/support/pump_until.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"
#include "transfer/schedule.h"
#include "windows/ui_resources.h"

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        reset_module_table();
        clear_test_clock();
        // No test asks the system's resolver: names resolve only through a table a test installs.
        winsock_set_test_resolver({});
        char cwd[4096];
        previousDirectory = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
        set_profile_path(folder.path("win.ini"));
        settings = Settings{};
        FreshTestTransfer();
        run = RunState{};
        schedule = Schedule{};
        uiResources = UiResources{};
        mainWindowState = MainWindowState{};
    }

    void TearDown() override {
        // The end of the session tears down as the program does, without a question.
        if (IsWindow(mainWindow)) {
            SendMessage(mainWindow, WM_QUERYENDSESSION, 0, 0);
        }
        mainWindow = nullptr;
        queueList = nullptr;
        platform_reset_for_test();
        reset_module_table();
        clear_test_clock();
        set_profile_path("");
        winsock_clear_test_resolver();
        [[maybe_unused]] int ignored = chdir(previousDirectory.c_str());
    }

    void write_profile(const std::string& text) { write_file(folder.path("win.ini"), text); }

    // A key of the program's profile section as the file holds it, "(none)" when it has none.
    std::string profile_value(const char* key) {
        char text[32];
        GetProfileString(PROFILE_SECTION, key, "(none)", text, sizeof text);
        return text;
    }

    // The receive list: one record per URL, all added on 03/07/97 at 14:05 for C:\DL.
    void write_receive_list(const std::vector<std::string>& urls) {
        std::string file;
        for (const std::string& url : urls) {
            file += MakeQueueRecord("03/07/97 14:05", "C:\\DL", "Awaiting_command", url + "\r\n");
        }
        write_file(folder.path("urlr.txt"), file);
    }

    HWND start(int* exitCode = nullptr) {
        int code = 0;
        HWND hwnd = StartProgram(handle_from_index<HINSTANCE>(1), nullptr, SW_SHOWNORMAL, &code);
        if (exitCode) {
            *exitCode = code;
        }
        return hwnd;
    }

    // Dispatches what is queued until nothing is left or the bound is reached.
    void pump() {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (msg.message == WM_QUIT) {
                quitSeen = true;
                continue;
            }
            DispatchMessage(&msg);
        }
    }

    // As the shared pump_until, noting a WM_QUIT in quitSeen.
    template <typename Done>
    bool pump_until(Done done, int milliseconds = 10000) {
        return ::pump_until(done, milliseconds, &quitSeen);
    }

    // A run that went through its passes waits with its summary for "OK", which the user presses.
    bool run_until_closed() {
        const bool ended = pump_until([] { return ProgressWindow() == nullptr || !RunIsWorking(); });
        pump();  // an "OK" the test pressed already closes the window here
        if (ProgressWindow() && !RunIsWorking()) {
            SendMessage(ProgressWindow(), WM_COMMAND, IDC_PROGRESS_BUTTON, 0);
            return pump_until([] { return ProgressWindow() == nullptr; });
        }
        return ended;
    }

    // The last text drawn in the status line's right part.
    static std::string shown_list_status() {
        constexpr int LIST_STATUS_TEXT_X = 328;
        std::string shown;
        for (const DrawRecord& record : gdi_recorded_ops(statusLine)) {
            if (record.kind == DrawKind::Text && record.rect.left == LIST_STATUS_TEXT_X) {
                shown = record.text;
            }
        }
        return shown;
    }

    std::vector<std::string> message_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : headless::message_boxes()) {
            texts.push_back(box.caption + ": " + box.text);
        }
        return texts;
    }

    std::string programDirectory() const { return native_to_dos(folder.path()); }

    TempFolder folder;
    std::string previousDirectory;
    bool quitSeen = false;
};
