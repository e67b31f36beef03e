// A parent window for standard-control tests that records what its children tell it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/controls/controls.h"
#include "platform/core/user.h"
#include "platform/testing.h"

// Gives control tests a parent window that writes down what its children send. SetUp resets the
// platform and the record, registers the window class and creates the parent; make then adds
// controls to it. While a control works, RecordingParentProc appends to the single ParentRecord
// that the tests read through record(). Since that record is shared by the whole program, it is
// the reset in SetUp that keeps one test's messages out of the next.
struct Notification {
    WPARAM id;
    WORD code;
    HWND control;
    std::string controlText;  // the control's window text when the parent heard of it
};

// The structures are stored as copies, because the pointers in lParam belong to the sender. A
// handle inside a copy, such as hDC, should be compared but not drawn with later.
struct ParentRecord {
    std::vector<UINT> messages;  // WM_COMMAND, WM_MEASUREITEM and WM_DRAWITEM in arrival order
    std::vector<Notification> commands;
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    // The row height given in reply to WM_MEASUREITEM. Change it before creating the list that
    // should get it.
    UINT itemHeightAnswer = 13;
};

// A window procedure has no access to the fixture, so the record lives in a function-local static
// that both can reach.
inline ParentRecord& parent_record() {
    static ParentRecord record;
    return record;
}

inline LRESULT RecordingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ParentRecord& record = parent_record();
    switch (message) {
        case WM_COMMAND: {
            // Read during the notification, since the control's text may change afterwards. At
            // most 255 characters are kept.
            char text[256] = {};
            GetWindowText(COMMAND_CONTROL(lParam), text, sizeof text);
            record.messages.push_back(message);
            // The id is the whole wParam, while the code comes from the high word of lParam, which
            // also carries the control.
            record.commands.push_back(Notification{wParam, HIWORD(lParam), COMMAND_CONTROL(lParam), text});
            return 0;
        }
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            record.messages.push_back(message);
            // Copied before the answer is filled in, so the record shows what the control asked
            // and not the height it got.
            record.measures.push_back(*measure);
            measure->itemHeight = record.itemHeightAnswer;
            return TRUE;
        }
        case WM_DRAWITEM:
            record.messages.push_back(message);
            record.draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        parent_record() = ParentRecord{};
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingParentProc;
        wc.lpszClassName = "control test parent";
        // An ASSERT ends SetUp here, since creating the parent needs the registered class.
        ASSERT_NE(RegisterClass(&wc), 0);
        parent = CreateWindow("control test parent", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                              400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override { platform_reset_for_test(); }

    // For a child window the menu argument of CreateWindow carries the control id. The check is an
    // EXPECT because ASSERT can't be used in a function that returns a value.
    HWND make(const char* className, const char* text, DWORD style, int id, int height = 100) {
        HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, height, parent,
                                    handle_from_index<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(control, nullptr);
        return control;
    }

    static LRESULT send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(control, message, wParam, lParam);
    }
    static LRESULT send_text(HWND control, UINT message, WPARAM wParam, const char* text) {
        return SendMessage(control, message, wParam, reinterpret_cast<LPARAM>(text));
    }
    // Cuts texts at 255 characters, so longer ones need GetWindowTextLength.
    static std::string window_text(HWND control) {
        char text[256] = {};
        GetWindowText(control, text, sizeof text);
        return text;
    }

    ParentRecord& record() { return parent_record(); }
    HWND parent = nullptr;
};
