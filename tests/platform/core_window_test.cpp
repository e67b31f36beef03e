// Windows and classes: creation messages, destruction order, subclassing, geometry and menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/user.h"
#include "platform/testing.h"

namespace {

// Filled by NamedProc in order of arrival, so comparing the whole vector checks both which
// messages came and their sequence.
std::vector<std::string> events;

// Logs three kinds of message and still forwards everything to DefWindowProc, so the windows
// behave normally.
LRESULT NamedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    char name[32] = {};
    if (message == WM_CREATE || message == WM_DESTROY || message == WM_SIZE) {
        // Asks the default procedure directly for the stored text instead of sending WM_GETTEXT to
        // the window. The text has to be set before WM_CREATE and kept until WM_DESTROY for the
        // log to show names.
        DefWindowProc(hwnd, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
    }
    if (message == WM_CREATE) {
        events.push_back(std::string("create ") + name);
    } else if (message == WM_DESTROY) {
        events.push_back(std::string("destroy ") + name);
    } else if (message == WM_SIZE) {
        // lParam packs the client width in the low word and the height in the high word, giving
        // entries such as "size top 200x50".
        events.push_back(std::string("size ") + name + " " + std::to_string(LOWORD(lParam)) + "x" +
                         std::to_string(HIWORD(lParam)));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// SubclassProc forwards through this pointer, so it needs a value before the subclassed window
// receives its next message.
WNDPROC original = nullptr;
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered here and not forwarded. The default answer is 0, so 42 proves that the subclass is
    // in place.
    if (message == WM_USER + 1) {
        return 42;
    }
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        events.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = NamedProc;
        wc.lpszClassName = "named";
        // RegisterClass returns 0 on failure; the fatal assertion then keeps the test body from
        // running without its class.
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override { platform_reset_for_test(); }

    // The id travels in the menu parameter, which is where CreateWindow expects a child window's
    // identifier. An id of 0 becomes a null handle, meaning no menu for a top-level window.
    HWND make(const char* name, DWORD style, HWND parent, int id = 0) {
        return CreateWindow("named", name, style, 0, 0, 120, 80, parent,
                            handle_from_index<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
};

TEST_F(WindowTest, class_names_match_without_case_and_cannot_be_registered_twice) {
    WNDCLASS wc{};
    wc.lpfnWndProc = NamedProc;
    wc.lpszClassName = "NAMED";
    // "NAMED" clashes with the "named" registered in SetUp, since case is ignored.
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_NE(CreateWindow("Named", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindow("nothing", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, destroy_sends_destroy_to_the_window_then_its_children) {
    HWND top = make("top", WS_OVERLAPPED, nullptr);
    HWND child = make("child", WS_CHILD, top, 5);
    make("grandchild", WS_CHILD, child, 6);
    // Drops the creation and size entries, so that only the destruction order is compared.
    events.clear();
    DestroyWindow(top);
    EXPECT_EQ(events, (std::vector<std::string>{"destroy top", "destroy child", "destroy grandchild"}));
    // The variable still holds the old handle value; destroying the top window has invalidated it
    // along with the whole tree.
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0) << "a stale handle reaches nothing";
}

TEST_F(WindowTest, child_identifiers_and_parent) {
    HWND top = make("top", WS_OVERLAPPED, nullptr);
    HWND child = make("child", WS_CHILD, top, 14);
    EXPECT_EQ(GetDlgItem(top, 14), child);
    EXPECT_EQ(GetDlgCtrlID(child), 14);
    EXPECT_EQ(GetParent(child), top);
}

TEST_F(WindowTest, subclassing_keeps_the_previous_procedure_for_the_rest) {
    HWND top = make("top", WS_OVERLAPPED, nullptr);
    // SetWindowLong returns the value it replaces, here the previous procedure.
    original =
        reinterpret_cast<WNDPROC>(SetWindowLong(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(original, NamedProc);
    EXPECT_EQ(SendMessage(top, WM_USER + 1, 0, 0), 42);
    // WM_SETTEXT passes through SubclassProc to NamedProc and then DefWindowProc, which stores the
    // text.
    SetWindowText(top, "renamed");
    char text[16];
    GetWindowText(top, text, sizeof text);
    EXPECT_STREQ(text, "renamed") << "WM_SETTEXT reached the original procedure";
    SetWindowLong(top, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    EXPECT_EQ(SendMessage(top, WM_USER + 1, 0, 0), 0);
}

TEST_F(WindowTest, client_rect_leaves_out_caption_frame_and_menu) {
    // A bare child has no caption or border, so its client area equals the full 100 by 90.
    HWND plain = CreateWindow("named", "p", WS_CHILD, 0, 0, 100, 90, make("top", 0, nullptr), nullptr,
                              nullptr, nullptr);
    RECT rect;
    GetClientRect(plain, &rect);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 90);
    HWND framed = CreateWindow("named", "f", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, CreateMenu(),
                               nullptr, nullptr);
    GetClientRect(framed, &rect);
    EXPECT_LT(rect.right, 300);
    // Caption and menu bar take 20 pixels each, leaving 160. The frame takes more, hence strictly
    // less.
    EXPECT_LT(rect.bottom, 200 - 20 - 20);
}

TEST_F(WindowTest, move_sends_size_only_when_the_size_changes) {
    HWND top = make("top", WS_OVERLAPPED, nullptr);
    events.clear();
    // 120 by 80 is the size that make() gives, so only the position changes and no WM_SIZE is due.
    MoveWindow(top, 10, 10, 120, 80, FALSE);
    EXPECT_TRUE(events.empty());
    MoveWindow(top, 10, 10, 200, 70, FALSE);
    // An overlapped window always has its caption, 20 pixels of the 70.
    EXPECT_EQ(events, (std::vector<std::string>{"size top 200x50"}));
}

TEST_F(WindowTest, system_menu_grows_and_reverts) {
    HWND top = make("top", WS_OVERLAPPEDWINDOW, nullptr);
    HMENU menu = GetSystemMenu(top, FALSE);
    // Measured instead of written as a number, so the test does not depend on how many standard
    // items there are.
    const int standard = GetMenuItemCount(menu);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 125, "S&witch Mode");
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(top, FALSE)), standard + 2);
    // TRUE discards the changed menu and returns null. The next call with FALSE supplies a fresh
    // one with the standard count.
    EXPECT_EQ(GetSystemMenu(top, TRUE), nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(top, FALSE)), standard);
}

TEST_F(WindowTest, the_file_menu_resource_has_every_command) {
    HMENU menu = LoadMenu(nullptr, "File");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    // One row per popup, in menu order; 0 stands for a separator.
    const std::vector<std::vector<UINT>> expected{{119, 0, 118, 0, 120, 0, 11},
                                                  {112, 115, 121, 0, 122},
                                                  {2003, 2111, 2000, 2101, 0, 51682},
                                                  {5006, 0, 3001}};
    for (int popup = 0; popup < 4; ++popup) {
        HMENU items = GetSubMenu(menu, popup);
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(items); ++i) {
            ids.push_back(GetMenuItemID(items, i));
        }
        EXPECT_EQ(ids, expected[popup]) << "popup " << popup;
    }
    char text[32];
    // The id sits in the third popup, not in the menu bar itself, so a lookup by command has to
    // search the submenus.
    GetMenuString(menu, 2101, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "R&eceive Later");
    DestroyMenu(menu);
}

}  // namespace
