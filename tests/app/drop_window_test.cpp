// The drop-window mode: becoming it, its picture, size and system menu, and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/child_windows.h"
#include "app/drop_window.h"
#include "platform/core/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "platform/shell/shell.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "transfer/run_commands.h"

namespace {

// The tests send the main window the messages that turn it into the drop window and back, then
// compare its style, size, menus, children and recorded drawing with what each form should have.
// The two masks are the styles of those forms: the drop window has a caption but no maximize box,
// while WS_OVERLAPPEDWINDOW includes one. Neither holds WS_VISIBLE, because style() strips that
// bit before the comparison.
constexpr DWORD DROP_STYLE = WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD NORMAL_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

class DropWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        write_receive_list({"http://h/a", "http://h/b"});
        ASSERT_NE(start(), nullptr);
        pump();
        // Kept because GetMenu gives null in the drop window; the way back must attach this same
        // handle.
        normalMenu = GetMenu(mainWindow);
    }

    void TearDown() override {
        CloseRun();
        AppFixture::TearDown();
    }

    void become_drop_window() {
        SendMessage(mainWindow, WM_COMMAND, CMD_DROP_WINDOW, 0);
        pump();
    }

    // The point (40, 40) lies on the picture, which covers x from 16 to 78 and y from 8 to 56.
    void double_click() {
        SendMessage(mainWindow, WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 40));
        pump();
    }

    void open_progress_window() {
        open_run_in_window();
        progress = ProgressWindow();
    }

    DWORD style() const { return static_cast<DWORD>(GetWindowLong(mainWindow, GWL_STYLE)) & ~WS_VISIBLE; }

    RECT window_rect() const {
        RECT rect;
        GetWindowRect(mainWindow, &rect);
        return rect;
    }

    // FALSE asks for the window's own copy of the system menu; TRUE would reset it and lose the
    // added items. Separators show up as id 0.
    std::vector<UINT> system_menu_ids() const {
        HMENU menu = GetSystemMenu(mainWindow, FALSE);
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            ids.push_back(GetMenuItemID(menu, i));
        }
        return ids;
    }

    // Runs through the whole record and keeps the latest match, because a later blit paints over
    // an earlier one. The result is null if nothing was blitted.
    const DrawRecord* last_blit(HWND hwnd) const {
        const DrawRecord* found = nullptr;
        for (const DrawRecord& record : gdi_recorded_ops(hwnd)) {
            if (record.kind == DrawKind::BitBlt) {
                found = &record;
            }
        }
        return found;
    }

    HMENU normalMenu = nullptr;
    HWND progress = nullptr;
};

TEST_F(DropWindowTest, becomes_a_small_captioned_window_at_the_saved_place_without_menu_and_children) {
    // Position and system menu are read before the switch, as the expected values are built from
    // them.
    const POINT saved = mainWindowState.savedWindowPos;
    const std::vector<UINT> normalSystemMenu = system_menu_ids();
    become_drop_window();
    EXPECT_EQ(settings.WindowMode, 1);
    EXPECT_EQ(style(), DROP_STYLE);
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    // This is the normal class style 0x3003 with the bit 0x0008, CS_DBLCLKS, added. Without that
    // bit Windows sends no WM_LBUTTONDBLCLK, and the double click is the way back.
    EXPECT_EQ(GetClassWord(mainWindow, GCW_STYLE), 0x300Bu);
    EXPECT_EQ(GetClassWord(mainWindow, GCW_HBRBACKGROUND), index_from_handle(GetStockObject(LTGRAY_BRUSH)));
    const RECT rect = window_rect();
    EXPECT_EQ(rect.left, saved.x);
    EXPECT_EQ(rect.top, saved.y);
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 90);
    EXPECT_EQ(GetMenu(mainWindow), nullptr);
    // The menu is taken off the window but its handle is kept, so it can be attached again.
    EXPECT_EQ(mainWindowState.menu, normalMenu);
    for (HWND child : childWindows) {
        EXPECT_FALSE(IsWindowVisible(child));
    }
    std::vector<UINT> expected = normalSystemMenu;
    // Four items are appended to the standard menu: a separator, the mode switch, another
    // separator and the help item.
    expected.insert(expected.end(), {0, SC_SWITCH_MODE, 0, SC_DROP_HELP});
    EXPECT_EQ(system_menu_ids(), expected);
    // The profile keeps the start-up choice.
    EXPECT_EQ(read_file(folder.path("win.ini")).find("WindowMode"), std::string::npos);
    // A second request from the drop window changes nothing.
    SendMessage(mainWindow, WM_COMMAND, CMD_DROP_WINDOW, 0);
    // Had the second request been carried out again, the four items would appear twice.
    EXPECT_EQ(system_menu_ids(), expected);
}

TEST_F(DropWindowTest, shows_the_picture_of_the_mode_at_16_8_on_light_grey) {
    // Drops the drawing of the normal window, so last_blit() can only find what the drop window
    // painted.
    gdi_clear_recorded_ops(mainWindow);
    become_drop_window();
    const DrawRecord* blit = last_blit(mainWindow);
    ASSERT_NE(blit, nullptr);
    // Entry 6 is the receive picture, as the test has not left receive mode; send mode shows
    // sendBitmap instead.
    EXPECT_EQ(blit->bitmap, uiResources.toolbarBitmaps[6]);
    EXPECT_EQ(blit->rect.left, 16);
    EXPECT_EQ(blit->rect.top, 8);
    EXPECT_EQ(blit->rect.right, 16 + 62);
    EXPECT_EQ(blit->rect.bottom, 8 + 48);
    const PixelSurface* pixels = gdi_window_surface(mainWindow);
    const PixelSurface* picture = gdi_bitmap_surface(uiResources.toolbarBitmaps[6]);
    ASSERT_NE(pixels, nullptr);
    ASSERT_NE(picture, nullptr);
    // Pixel (30, 20) of the picture must land on (46, 28) in the window, since the picture starts
    // at (16, 8).
    EXPECT_EQ(pixels->pixel(16 + 30, 8 + 20), picture->pixel(30, 20));
    // The point (2, 2) is above and to the left of the picture, so it shows the class background.
    EXPECT_EQ(pixels->color_at(2, 2), RGB(192, 192, 192));
}

TEST_F(DropWindowTest, keeps_its_size_at_100_by_90) {
    const POINT sentinel{-7, -7};
    // The value -7 marks fields that the handler does not write, so an untouched field can be told
    // from one that was set.
    MINMAXINFO info{sentinel, sentinel, sentinel, sentinel, sentinel};
    SendMessage(mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, -7);  // the normal window leaves the limits alone
    become_drop_window();
    SendMessage(mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // With the smallest and largest track size equal, the frame cannot be dragged to another size
    // although the style has WS_THICKFRAME.
    for (const POINT& size : {info.ptMaxSize, info.ptMinTrackSize, info.ptMaxTrackSize}) {
        EXPECT_EQ(size.x, 100);
        EXPECT_EQ(size.y, 90);
    }
    EXPECT_EQ(info.ptMaxPosition.x, -7);
}

// The mode changes while list, combo box and mode button are hidden, so the way back has to bring
// them in line with send mode.
TEST_F(DropWindowTest, switching_the_mode_then_double_clicking_restores_the_window_in_the_new_mode) {
    become_drop_window();
    gdi_clear_recorded_ops(mainWindow);
    SendMessage(mainWindow, WM_SYSCOMMAND, SC_SWITCH_MODE, 0);
    pump();
    EXPECT_EQ(CurrentMode(), MODE_SEND);
    ASSERT_NE(last_blit(mainWindow), nullptr);
    EXPECT_EQ(last_blit(mainWindow)->bitmap, uiResources.sendBitmap);
    // Send mode takes files dropped on the window, and that must also work in the small form.
    EXPECT_TRUE(window_accepts_files(mainWindow));

    double_click();
    EXPECT_EQ(settings.WindowMode, 0);
    EXPECT_EQ(style(), NORMAL_STYLE);
    EXPECT_EQ(GetClassWord(mainWindow, GCW_STYLE), 0x3003u);
    EXPECT_EQ(GetClassWord(mainWindow, GCW_HBRBACKGROUND), index_from_handle(GetStockObject(WHITE_BRUSH)));
    // The normal window comes back maximized, whatever its size was before.
    EXPECT_TRUE(IsZoomed(mainWindow));
    EXPECT_EQ(GetMenu(mainWindow), normalMenu);
    for (HWND child : childWindows) {
        EXPECT_TRUE(IsWindowVisible(child));
    }
    // The standard system menu ends with SC_TASKLIST, so finding it last means the added items are
    // gone.
    EXPECT_EQ(system_menu_ids().back(), static_cast<UINT>(SC_TASKLIST));
    EXPECT_EQ(SendMessage(modeList, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 0);  // no send list yet
    // The button carries the command of the current mode as its control id; 2003 is the send
    // command.
    EXPECT_EQ(GetDlgCtrlID(modeButton), 2003);
    // The children are laid out for the maximized size.
    RECT client;
    GetClientRect(mainWindow, &client);
    RECT list;
    GetClientRect(queueList, &list);
    EXPECT_EQ(list.right, client.right);
    // The list leaves 130 pixels of the client height to the other children.
    EXPECT_EQ(list.bottom, client.bottom - 130);

    // A real click proves that the id leads to the send command: the answer is the message for an
    // empty send list.
    button_user_click(modeButton);
    EXPECT_EQ(message_texts(),
              (std::vector<std::string>{
                  "Message: Nothing to send. Add files from your file manager to the listbox"}));
}

// A second round fails if the first leaves anything behind, such as menu items or a changed size.
// The count of 2 also shows that reloading the list does not append to the old entries.
TEST_F(DropWindowTest, the_way_there_and_back_can_be_taken_again) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        become_drop_window();
        RECT rect = window_rect();
        EXPECT_EQ(rect.right - rect.left, 100);
        EXPECT_EQ(rect.bottom - rect.top, 90);
        EXPECT_EQ(system_menu_ids().back(), SC_DROP_HELP);
        double_click();
        EXPECT_TRUE(IsZoomed(mainWindow));
        rect = window_rect();
        EXPECT_GT(rect.right - rect.left, 100);
        EXPECT_EQ(system_menu_ids().back(), static_cast<UINT>(SC_TASKLIST));
        EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);
    }
}

TEST_F(DropWindowTest, a_moved_drop_window_comes_back_where_it_was_left) {
    MoveWindow(mainWindow, 333, 222, 720, 480, TRUE);
    const POINT start = mainWindowState.savedWindowPos;
    EXPECT_NE(start.x, 333);  // the normal window's moves are not kept
    become_drop_window();
    // In the drop window a move is recorded at once, before any switch back.
    MoveWindow(mainWindow, 300, 200, 100, 90, TRUE);
    EXPECT_EQ(mainWindowState.savedWindowPos.x, 300);
    EXPECT_EQ(mainWindowState.savedWindowPos.y, 200);
    double_click();
    become_drop_window();
    const RECT rect = window_rect();
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 200);
}

TEST_F(DropWindowTest, the_progress_window_hides_and_returns_with_the_children) {
    open_progress_window();
    become_drop_window();
    EXPECT_FALSE(IsWindowVisible(progress));
    double_click();
    EXPECT_TRUE(IsWindowVisible(progress));
}

// The run opens after the switch, so the refusal has to work in the small window. Mode and list
// stay as they were.
TEST_F(DropWindowTest, switching_the_mode_during_a_run_is_refused_with_a_message) {
    become_drop_window();
    open_progress_window();
    SendMessage(mainWindow, WM_SYSCOMMAND, SC_SWITCH_MODE, 0);
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    const auto& box = headless::message_boxes()[0];
    EXPECT_EQ(
        box.text,
        "You may not switch send<->receive mode when file transfer is in progress. Double click to view "
        "full screen");
    EXPECT_EQ(box.caption, "Message");
    // The box has no owner; MB_TASKMODAL is what still blocks the program's other windows while it
    // is open.
    EXPECT_EQ(box.flags, MB_ICONINFORMATION | MB_TASKMODAL);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);
}

TEST_F(DropWindowTest, its_help_item_opens_help_at_context_30) {
    become_drop_window();
    SendMessage(mainWindow, WM_SYSCOMMAND, SC_DROP_HELP, 0);
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    const std::string url = headless::launched_programs()[0].back();
    // The URL is the last argument of the launched program, and "#context-30" is 11 characters
    // long.
    EXPECT_EQ(url.substr(url.size() - 11), "#context-30");
}

using StartedDropWindowTest = AppFixture;

// Uses the plain fixture because the profile must be written before start(). A program that starts
// as the drop window has no menu yet, so the way back has to supply one.
TEST_F(StartedDropWindowTest, gets_the_menu_loaded_on_the_way_back) {
    write_profile("[Quorbel]\nWindowMode=1\n");
    write_receive_list({"http://h/a", "http://h/b"});
    ASSERT_NE(start(), nullptr);
    pump();
    // The third URL is added behind the program's back; a count of 3 can only come from reading
    // the file anew.
    write_receive_list({"http://h/a", "http://h/b", "http://h/c"});  // the list is read again
    SendMessage(mainWindow, WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 40));
    pump();
    HMENU menu = GetMenu(mainWindow);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mainWindowState.menu, menu);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 3);
    EXPECT_TRUE(IsWindowVisible(queueList));
    EXPECT_TRUE(IsZoomed(mainWindow));
}

// Twice as dense a screen: the window started as a drop window, its limits and its picture double.
TEST_F(StartedDropWindowTest, doubles_with_its_picture_on_a_dense_screen) {
    gdi_set_screen(2560, 1600, 192);
    write_profile("[Quorbel]\nWindowMode=1\n");
    const bool started = start() != nullptr;
    pump();
    RECT rect{};
    GetWindowRect(mainWindow, &rect);
    MINMAXINFO info{};
    SendMessage(mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    InvalidateRect(mainWindow, nullptr, TRUE);
    gdi_clear_recorded_ops(mainWindow);
    pump();
    const PixelSurface* pixels = gdi_window_surface(mainWindow);
    const PixelSurface* picture = gdi_bitmap_surface(uiResources.toolbarBitmaps[6]);
    gdi_set_screen(1024, 768, 96);
    ASSERT_TRUE(started);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 180);
    EXPECT_EQ(info.ptMaxTrackSize.x, 200);
    EXPECT_EQ(info.ptMinTrackSize.y, 180);
    ASSERT_NE(pixels, nullptr);
    ASSERT_NE(picture, nullptr);
    for (const auto& [x, y] : {POINT{30, 20}, POINT{31, 21}}) {
        EXPECT_EQ(pixels->pixel(32 + 2 * x, 16 + 2 * y), picture->pixel(x, y));
        EXPECT_EQ(pixels->pixel(32 + 2 * x + 1, 16 + 2 * y + 1), picture->pixel(x, y));
    }
}

}  // namespace
