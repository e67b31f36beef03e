// A program folder for the queue and URL-entry tests: settings point at a temporary folder, the list
// is in receive mode, the main list is an empty multiple-selection list box and the clock stands at
// 7 March 1997, 14:05. Everything is put back at the end of the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "platform/testing.h"
#include "queue/queue_file.h"
#include "settings/settings.h"
#include "tests/support/test_transfer.h"
#include "transfer/run.h"
#include "transfer/run_commands.h"
#include "ui/password_dialog.h"
#include "url/url.h"

class QueueTestEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        SetPasswordQuestion(AskPassword);  // as the main window does at start-up
        savedSettings_ = settings;
        FreshTestTransfer();
        savedList_ = queueList;
        char pattern[] = "/tmp/quorbel-queue-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        folder_ = made;
        settings.INSTALLDIR = native_to_dos(folder_);
        settings.DOWNLOAD = "C:\\DL";
        settings.UseFTPScript = 0;
        settings.UseHTTPScript = 0;
        SetMode(MODE_RECEIVE);
        run.walkIndex = 0;
        TestTransfer().percentDone = 0;
        queueList = CreateWindow("LISTBOX", "", LBS_MULTIPLESEL | LBS_HASSTRINGS | LBS_USETABSTOPS, 0, 0, 400,
                                 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(queueList, nullptr);
        set_test_clock(nullptr, [] { return LocalTime{1997, 3, 7, 14, 5, 30}; });
    }

    void TearDown() override {
        FlushQueueFile();  // nothing left pending for a folder that is about to go
        clear_test_clock();
        platform_reset_for_test();
        queueList = savedList_;
        FreshTestTransfer();
        settings = savedSettings_;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string native(const std::string& name) const { return folder_ + "/" + name; }

    // Replaces the whole file; binary mode keeps CR and LF exactly as given.
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(native(name), std::ios::binary) << contents;
    }

    // A missing file reads as an empty string, so tests that care about the difference also ask
    // exists().
    std::string read(const std::string& name) const {
        std::ifstream in(native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(native(name)); }

    // The order of the names is unspecified; sort them before comparing more than one.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }

    std::vector<std::string> list_lines() const {
        std::vector<std::string> lines;
        LRESULT count = SendMessage(queueList, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LRESULT length = SendMessage(queueList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            // LB_GETTEXTLEN leaves out the closing NUL that LB_GETTEXT writes, hence one extra
            // character, cut off again afterwards.
            std::string text(static_cast<size_t>(length) + 1, '\0');
            SendMessage(queueList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(length));
            lines.push_back(text);
        }
        return lines;
    }

    // Changes the list box alone; no record is written to the queue file.
    void add_list_line(const std::string& text) const {
        SendMessage(queueList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

  private:
    std::string folder_;
    Settings savedSettings_;
    HWND savedList_ = nullptr;
};
