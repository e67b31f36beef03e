// The dialog manager: templates, modal loops nested in modal loops, the scripted user, message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/resource_types.h"
#include "platform/core/user.h"
#include "platform/headless/scripted_user.h"
#include "platform/testing.h"

namespace {

// The trailing true on 301 marks a control that is created but stays hidden even after the dialog
// is shown. OK carries BS_DEFPUSHBUTTON, which makes it the fallback for Return.
const DialogControlTemplate OUTER_CONTROLS[] = {
    {"EDIT", nullptr, 101, WS_TABSTOP, 10, 10, 100, 12},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 30, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON, 60, 30, 40, 14},
    {"BUTTON", "Inner", 300, BS_PUSHBUTTON, 110, 30, 40, 14},
    {"BUTTON", "Hidden", 301, BS_PUSHBUTTON, 110, 50, 40, 14, true},
};
// The final 5 is the number of entries in OUTER_CONTROLS and has to change with it. The style
// leaves out WS_VISIBLE, and a test below depends on that.
const DialogTemplate OUTER{
    "OUTER",        "Outer", WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 160, 70, "MS Sans Serif", 8,
    OUTER_CONTROLS, 5};
const DialogControlTemplate INNER_CONTROLS[] = {
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON, 10, 30, 40, 14},
};
const DialogTemplate INNER{"INNER",         "Inner", WS_POPUP | WS_CAPTION, 20, 20, 80, 50,
                           "MS Sans Serif", 8,       INNER_CONTROLS,        1};

// InnerProc ends with 7, so finding -5 here means the nested dialog never delivered a result.
int innerResult = -5;
// OuterProc copies the edit text here before it ends the dialog, because the control cannot be
// read afterwards.
std::string typed;

// Ends only on OK. The 7 given to EndDialog becomes the return value of the DialogBoxIndirect call
// that opened the dialog.
BOOL InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

// Gives 1 for OK and 0 for Cancel, so the caller can tell which branch ended the dialog. TRUE
// means the message was handled.
BOOL OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, 101, "start");
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    // Compares the whole wParam, so a case matches only when the notification code in the high
    // word is 0, as it is for a button click.
    switch (wParam) {
        case 300:
            // Runs a second modal loop inside this handler. The call returns only when INNER has
            // ended, and OUTER is its owner meanwhile.
            innerResult = DialogBoxIndirect(nullptr, &INNER, dialog, InnerProc);
            return TRUE;
        case IDOK: {
            char text[64];
            GetDlgItemText(dialog, 101, text, sizeof text);
            typed = text;
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogTest : public ::testing::Test {
  protected:
    // The two globals outlive each fixture object, so they are reset along with the platform
    // state.
    void SetUp() override {
        platform_reset_for_test();
        innerResult = -5;
        typed.clear();
    }
    void TearDown() override { platform_reset_for_test(); }
};

TEST_F(DialogTest, nested_modal_dialogs_end_in_turn) {
    // Pressing 300 opens INNER in the middle of this script. The text step then replaces the
    // "start" set by WM_INITDIALOG, so "typed" shows that the script resumed after the inner loop.
    headless::script_dialog(
        "OUTER", {headless::press(300), headless::set_item_text(101, "typed"), headless::press(IDOK)});
    // The lower-case name still finds the template called "INNER", while the list of opened
    // dialogs reports the template's own spelling.
    headless::script_dialog("inner", {headless::press(IDOK)});
    EXPECT_EQ(DialogBoxIndirect(nullptr, &OUTER, nullptr, OuterProc), 1);
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(typed, "typed");
    EXPECT_EQ(headless::opened_dialogs(), (std::vector<std::string>{"OUTER", "INNER"}));
}

TEST_F(DialogTest, an_unscripted_dialog_is_cancelled) {
    // The 0 comes from OuterProc's IDCANCEL case, so the automatic cancel goes through the dialog
    // procedure.
    EXPECT_EQ(DialogBoxIndirect(nullptr, &OUTER, nullptr, OuterProc), 0);
}

TEST_F(DialogTest, a_dialog_that_ignores_cancel_is_ended_anyway) {
    // Claims every message as handled but never calls EndDialog, so the loop has to end by itself
    // and report IDCANCEL.
    auto stubborn = [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return TRUE; };
    EXPECT_EQ(DialogBoxIndirect(nullptr, &INNER, nullptr, stubborn), IDCANCEL);
}

TEST_F(DialogTest, owner_is_disabled_while_the_dialog_runs) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "owner";
    RegisterClass(&wc);
    HWND owner =
        CreateWindow("owner", "o", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    bool disabledInside = false;
    // The step captures locals by reference. That works because the script runs during the
    // DialogBoxIndirect call below, while they are still alive.
    headless::script_dialog(
        "OUTER", {[&](HWND) { disabledInside = !IsWindowEnabled(owner); }, headless::press(IDCANCEL)});
    DialogBoxIndirect(nullptr, &OUTER, owner, OuterProc);
    // The flag starts false, so this also fails if the scripted step never ran.
    EXPECT_TRUE(disabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, template_places_controls_in_dialog_units_and_hides_hidden_ones) {
    // A modeless dialog needs no script: creation returns at once, with WM_INITDIALOG already
    // handled.
    HWND dialog = CreateDialogIndirect(nullptr, &OUTER, nullptr, OuterProc);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "no WS_VISIBLE in the template";
    char text[16];
    GetDlgItemText(dialog, 101, text, sizeof text);
    EXPECT_STREQ(text, "start") << "WM_INITDIALOG ran";
    // A control counts as visible only if its parent is too. Without this call the check on 301
    // would pass for the wrong reason.
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDOK)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 301)));
    RECT ok;
    GetClientRect(GetDlgItem(dialog, IDOK), &ok);
    EXPECT_GT(ok.right, 40) << "dialog units are wider than pixels";
    DestroyWindow(dialog);
}

// Return presses the push button with the focus, else the default button; Escape is always Cancel.
TEST_F(DialogTest, return_presses_the_focused_push_button_else_the_default_one) {
    // Static, so that the lambda needs no capture and can convert to a plain dialog procedure
    // pointer.
    static std::vector<int> commands;
    commands.clear();
    auto recording = [](HWND, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
        }
        return message == WM_COMMAND;
    };
    HWND dialog = CreateDialogIndirect(nullptr, &OUTER, nullptr, recording);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // Each row holds the focused control, the key and the one command expected. Control 101 is an
    // edit field, so Return there falls back to IDOK; Escape gives IDCANCEL even with the focus on
    // 300.
    const struct {
        int focused;
        WPARAM key;
        int command;
    } cases[] = {
        {101, VK_RETURN, IDOK},  {300, VK_RETURN, 300},      {IDCANCEL, VK_RETURN, IDCANCEL},
        {IDOK, VK_RETURN, IDOK}, {300, VK_ESCAPE, IDCANCEL},
    };
    for (const auto& c : cases) {
        SetFocus(GetDlgItem(dialog, c.focused));
        // The key message is built by hand and passed straight to IsDialogMessage, so no message
        // queue is involved.
        MSG msg{GetFocus(), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        // Cleared after SetFocus, so that a notification caused by the focus change is not counted
        // as a key command.
        commands.clear();
        EXPECT_TRUE(IsDialogMessage(dialog, &msg));
        EXPECT_EQ(commands, std::vector<int>{c.command}) << "focus on " << c.focused;
    }
    EnableWindow(GetDlgItem(dialog, 300), FALSE);
    SetFocus(GetDlgItem(dialog, 300));
    MSG msg{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    commands.clear();
    IsDialogMessage(dialog, &msg);
    EXPECT_EQ(commands, std::vector<int>{IDOK}) << "a disabled button takes no Return";
    DestroyWindow(dialog);
}

TEST_F(DialogTest, dialog_item_integers) {
    HWND dialog = CreateDialogIndirect(nullptr, &OUTER, nullptr, OuterProc);
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // Blanks around the number are accepted, but trailing letters, empty text and a minus sign in
    // unsigned mode are not. 99999999999 fails because it exceeds the 32-bit limit of 4294967295.
    // A signed -3 comes back as the same bits in a UINT, 4294967293.
    const Case cases[] = {
        {"42", FALSE, 42, TRUE},         {" 7 ", FALSE, 7, TRUE},  {"-3", TRUE, static_cast<UINT>(-3), TRUE},
        {"-3", FALSE, 0, FALSE},         {"12x", FALSE, 0, FALSE}, {"", FALSE, 0, FALSE},
        {"99999999999", FALSE, 0, FALSE}};
    for (const Case& c : cases) {
        SetDlgItemText(dialog, 101, c.text);
        // 2 is neither TRUE nor FALSE, so a call that leaves the flag untouched is caught.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    // 65535 would come out as -1 if the value were cut to a signed 16-bit number.
    SetDlgItemInt(dialog, 101, 65535, FALSE);
    char text[16];
    GetDlgItemText(dialog, 101, text, sizeof text);
    EXPECT_STREQ(text, "65535");
    DestroyWindow(dialog);
}

TEST_F(DialogTest, message_boxes_take_queued_answers_then_the_default_button) {
    // One queued answer serves one box. The second box falls back to its first button, Yes, and
    // MB_DEFBUTTON2 moves that fallback to No.
    headless::answer_message_box(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Exit?", "Message", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Exit?", "Message", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Exit?", "Message", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(headless::message_boxes().size(), 3u);
    EXPECT_EQ(headless::message_boxes()[0].caption, "Message");
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_YESNO);
    MessageBeep(0);
    MessageBeep(0);
    EXPECT_EQ(headless::beep_count(), 2);
}

}  // namespace
