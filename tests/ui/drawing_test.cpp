// The drawing of the main list, the toolbar buttons and the help area, on the booted program.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/child_windows.h"
#include "app/drop_window.h"
#include "entry/transfer.h"
#include "platform/core/controls/controls.h"
#include "platform/core/text_access.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_window.h"
#include "tests/support/app_fixture.h"
#include "transfer/run_commands.h"

namespace {

// The colours expected in the records and pixels: white on navy for a selected row, black on white
// for others, and grey behind the help text.
constexpr COLORREF NAVY = RGB(0, 0, 128);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF GREY = RGB(192, 192, 192);
// The rectangle the status line clears before it writes a help text, at 96 dots per inch.
// help_shown compares for exact equality, so a fill of another size does not count as a clearing.
constexpr RECT HELP_AREA{0, 0, 319, 16};
constexpr int DELETE_BUTTON = 7;  // in childWindows

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Picks one kind of drawing operation from a window's records and keeps their order. The records
// pile up until they are cleared, so a test that counts them clears the window's records just
// before the action it looks at.
std::vector<DrawRecord> records_of(HWND hwnd, DrawKind kind) {
    std::vector<DrawRecord> found;
    for (const DrawRecord& record : gdi_recorded_ops(hwnd)) {
        if (record.kind == kind) {
            found.push_back(record);
        }
    }
    return found;
}

// Checks drawing in two ways: by the operations recorded for a window, and by the pixels of its
// surface. The usual order in a test is to start the program, clear the records, act, and then
// read what was added.
class DrawingTest : public AppFixture {
  protected:
    void TearDown() override {
        gdi_set_screen(1024, 768, 96);  // the density is the platform's, not reset with the windows
        AppFixture::TearDown();
    }
    // Writes the receive list before the start, because the program loads it then, and pumps
    // afterwards so that the first painting is over before a test clears the records. With no URLs
    // no list file is written.
    void start_with(const std::vector<std::string>& urls) {
        if (!urls.empty()) {
            write_receive_list(urls);
        }
        ASSERT_NE(start(), nullptr);
        pump();
    }

    RECT item_rect(int index) {
        RECT rect{};
        SendMessage(queueList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // What the help area shows: the text drawn after its last clearing, "" when none was; nullopt
    // when the area was not cleared since the records were.
    std::optional<std::string> help_shown() {
        std::optional<std::string> shown;
        for (const DrawRecord& record : gdi_recorded_ops(statusLine)) {
            if (record.kind == DrawKind::FillRect && same_rect(record.rect, HELP_AREA)) {
                EXPECT_EQ(record.color, GREY);
                // A clearing forgets the text before it, so the records clear, text, clear give an
                // empty string. Text drawn before the first clearing is skipped, since nothing
                // shows that it replaced the old contents.
                shown = "";
            } else if (record.kind == DrawKind::Text && shown) {
                EXPECT_EQ(record.rect.left, 8);
                EXPECT_EQ(record.rect.top, 0);
                shown = record.text;
            }
        }
        return shown;
    }

    // Sends WM_MENUSELECT as the menu loop would, with the flags in the low word of lParam and the
    // menu in the high word. Only 16 bits are left for the menu, which is why callers pass its
    // handle index. The status line's records are cleared first, so help_shown afterwards tells
    // what this one message did.
    void menu_select(WPARAM item, WORD flags, uintptr_t menu) {
        gdi_clear_recorded_ops(statusLine);
        SendMessage(mainWindow, WM_MENUSELECT, item, static_cast<LPARAM>((menu << 16) | flags));
    }

    // Works out the horizontal extent the list should have for a line: its width in the list font
    // with the tabs expanded, plus one average character. The font has to be selected before
    // measuring, as a fresh DC has another one, and the old font goes back before the DC is
    // released.
    int extent_of(const std::string& line) {
        HDC dc = GetDC(queueList);
        HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        const DWORD extent =
            GetTabbedTextExtent(dc, line.c_str(), static_cast<int>(line.size()), 2, uiResources.tabStops);
        SelectObject(dc, previous);
        ReleaseDC(queueList, dc);
        return LOWORD(extent) + metrics.tmAveCharWidth;
    }

    std::string line_of(int index) { return list_box_text(queueList, index); }
};

TEST_F(DrawingTest, an_empty_list_with_the_focus_shows_only_a_focus_rectangle) {
    start_with({});
    // The focus is moved away and that change painted before the records are cleared, so that what
    // is recorded below comes from gaining the focus alone.
    SetFocus(modeList);  // the list has the focus from the start
    pump();
    gdi_clear_recorded_ops(queueList);
    SetFocus(queueList);
    pump();
    RECT client;
    GetClientRect(queueList, &client);
    const int rowHeight = static_cast<int>(SendMessage(queueList, LB_GETITEMHEIGHT, 0, 0));
    const RECT firstRow{0, 0, client.right, rowHeight};
    int focusRects = 0;
    for (const DrawRecord& record : gdi_recorded_ops(queueList)) {
        // Background fills are allowed, but any text, tabbed text or picture fails: an empty list
        // has no item to draw.
        EXPECT_TRUE(record.kind == DrawKind::FocusRect || record.kind == DrawKind::FillRect);
        if (record.kind == DrawKind::FocusRect) {
            EXPECT_TRUE(same_rect(record.rect, firstRow));
            ++focusRects;
        }
    }
    EXPECT_EQ(focusRects, 1);
    const PixelSurface* pixels = gdi_window_surface(queueList);
    ASSERT_NE(pixels, nullptr);
    // The corner pixel lies on the focus rectangle. The next two points lie inside the first row
    // and just below it, and both must stay white, so the rectangle is an outline and not a filled
    // row.
    EXPECT_NE(pixels->color_at(0, 0), WHITE);
    EXPECT_EQ(pixels->color_at(5, rowHeight / 2), WHITE);
    EXPECT_EQ(pixels->color_at(5, rowHeight + 2), WHITE);
}

TEST_F(DrawingTest, items_fill_their_whole_rectangle_and_start_their_columns_at_the_tab_stops) {
    start_with({"http://h/a"});
    struct Case {
        BOOL select;
        COLORREF background;
        COLORREF text;
    };
    // Selecting comes first and deselecting second, so that both messages change the item's state
    // and each causes one redraw. The item is drawn during LB_SETSEL itself, as there is no pump
    // before the records are read.
    for (const Case& c : {Case{TRUE, NAVY, WHITE}, Case{FALSE, WHITE, BLACK}}) {
        SCOPED_TRACE(c.select);
        gdi_clear_recorded_ops(queueList);
        SendMessage(queueList, LB_SETSEL, c.select, 0);
        const RECT rect = item_rect(0);
        const auto fills = records_of(queueList, DrawKind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_TRUE(same_rect(fills[0].rect, rect));
        EXPECT_EQ(fills[0].color, c.background);
        const auto texts = records_of(queueList, DrawKind::TabbedText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, line_of(0));
        EXPECT_EQ(texts[0].font, uiResources.listFont);
        EXPECT_EQ(texts[0].color, c.text);
        EXPECT_EQ(texts[0].backColor, c.background);
        EXPECT_EQ(texts[0].tabOrigin, 0);
        // A line has two tabs and so three pieces: the first starts at 0 and the other two exactly
        // at the first two tab stops.
        EXPECT_EQ(texts[0].pieceX, (std::vector<int>{0, uiResources.tabStops[0], uiResources.tabStops[1]}));
        const PixelSurface* pixels = gdi_window_surface(queueList);
        ASSERT_NE(pixels, nullptr);
        // The last column of the row shows the background at its top and bottom, so the fill
        // reaches the right edge and is not just the box behind the text.
        EXPECT_EQ(pixels->color_at(rect.right - 1, rect.bottom - 1), c.background);
        EXPECT_EQ(pixels->color_at(rect.right - 1, rect.top), c.background);
    }
}

TEST_F(DrawingTest, an_item_longer_than_its_buffer_is_drawn_cut) {
    start_with({});
    const std::string line = "03/07/97 14:05\tAwaiting_command\thttp://h/" + std::string(2000, 'a');
    SendMessage(queueList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    gdi_clear_recorded_ops(queueList);
    SendMessage(queueList, LB_SETSEL, TRUE, 0);
    const auto texts = records_of(queueList, DrawKind::TabbedText);
    ASSERT_EQ(texts.size(), 1u);
    // A buffer of 1024 characters holds 1023 beside its terminating zero. Both tabs and 982 of the
    // 2000 letters survive, so the columns are still there.
    EXPECT_EQ(texts[0].text, line.substr(0, 1023));
}

TEST_F(DrawingTest, drawing_many_items_releases_every_brush_and_dc) {
    std::vector<std::string> urls;
    for (int i = 0; i < 60; ++i) {
        urls.push_back("http://h/" + std::to_string(i));
    }
    start_with(urls);
    // Counted after the start, so that the fonts, bitmaps and other objects the program keeps
    // while it runs are part of both counts. Only what the drawing below leaves behind can make a
    // difference.
    const int objects = gdi_live_objects();
    const int dcs = gdi_live_dcs();
    for (int round = 0; round < 20; ++round) {
        InvalidateRect(queueList, nullptr, TRUE);
        UpdateWindow(queueList);
        // Command 121 selects all items, so each of the 60 deselections that follow changes a
        // state and redraws its row.
        SendMessage(mainWindow, WM_COMMAND, 121, 0);
        for (int i = 0; i < 60; ++i) {
            SendMessage(queueList, LB_SETSEL, FALSE, i);
        }
    }
    // Guards against a pass without any drawing. The deselections alone ask for 20 times 60, or
    // 1200, item drawings.
    EXPECT_GT(records_of(queueList, DrawKind::TabbedText).size(), 1000u);
    EXPECT_EQ(gdi_live_objects(), objects);
    EXPECT_EQ(gdi_live_dcs(), dcs);
}

TEST_F(DrawingTest, a_held_delete_button_moves_its_picture_into_a_frame_and_shows_its_help) {
    start_with({"http://h/a", "http://h/b"});
    HWND button = childWindows[DELETE_BUTTON];
    HBITMAP picture = uiResources.toolbarBitmaps[3];
    const PixelSurface* source = gdi_bitmap_surface(picture);
    ASSERT_NE(source, nullptr);
    // Gives the command something to delete on release: the count is still 2 while the button is
    // held and 1 afterwards.
    SendMessage(queueList, LB_SETSEL, TRUE, 0);
    gdi_clear_recorded_ops(button);
    gdi_clear_recorded_ops(statusLine);

    // Holds the button down without letting go; the release is a separate step further down, so
    // that both states can be looked at.
    button_user_press(button, true);
    const auto blits = records_of(button, DrawKind::BitBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].bitmap, picture);
    // While held, the picture's left and top edges move in by one pixel and its right and bottom
    // edges stay where they are, compared with the rectangle 0, 0, 62, 48 after the release.
    EXPECT_TRUE(same_rect(blits[0].rect, RECT{1, 1, 62, 48}));
    const auto frames = records_of(button, DrawKind::FrameRect);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(same_rect(frames[0].rect, RECT{1, 1, 61, 47}));
    EXPECT_EQ(frames[0].color, BLACK);
    const PixelSurface* pixels = gdi_window_surface(button);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->color_at(1, 1), BLACK);
    // The right and bottom edges of a rectangle are exclusive, so a frame up to 61, 47 has its
    // last pixels at 60, 46.
    EXPECT_EQ(pixels->color_at(60, 46), BLACK);
    // With the picture moved by one pixel, the window's pixel 10, 10 shows the picture's pixel 9,
    // 9. After the release the two coordinates are equal again.
    EXPECT_EQ(pixels->pixel(10, 10), source->pixel(9, 9));
    EXPECT_EQ(help_shown(), "Delete a URL");
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 2);  // nothing happens before the release

    // Both windows are cleared again so that the counts below belong to the release and do not
    // include the press.
    gdi_clear_recorded_ops(button);
    gdi_clear_recorded_ops(statusLine);
    button_user_press(button, false);
    const auto released = records_of(button, DrawKind::BitBlt);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_TRUE(same_rect(released[0].rect, RECT{0, 0, 62, 48}));
    EXPECT_TRUE(records_of(button, DrawKind::FrameRect).empty());
    EXPECT_EQ(pixels->pixel(10, 10), source->pixel(10, 10));
    EXPECT_EQ(pixels->pixel(1, 1), source->pixel(1, 1));
    EXPECT_EQ(help_shown(), "");
    // The click does not leave the focus on the button; it is back on the main window.
    EXPECT_EQ(GetFocus(), mainWindow);
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 1);
}

// Twice as dense a screen: the buttons are twice as large and twice as far apart, each picture pixel a
// sharp 2 x 2 square, the pressed picture moved and framed by two pixels; the panels double too.
TEST_F(DrawingTest, on_a_dense_screen_the_toolbar_and_panels_double_and_pictures_stay_sharp) {
    // Set before the start, so that the windows are laid out for 192 dots per inch, twice the
    // usual 96. TearDown sets the density back for the tests that follow.
    gdi_set_screen(2560, 1600, 192);
    start_with({"http://h/a"});
    HWND button = childWindows[DELETE_BUTTON];
    const auto rect_of = [](HWND hwnd) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return rect;
    };
    const RECT place = rect_of(button);
    // Two places apart in childWindows means two button widths on the screen, so the buttons stand
    // side by side without a gap.
    EXPECT_EQ(place.left - rect_of(childWindows[DELETE_BUTTON - 2]).left, 2 * 128);
    EXPECT_EQ(place.right - place.left, 128);
    EXPECT_EQ(place.bottom - place.top, 100);
    EXPECT_EQ(rect_of(topPanel).bottom - rect_of(topPanel).top, 164);
    const RECT status = rect_of(statusLine);
    // Twice the height of HELP_AREA, which is 16 at the usual density.
    EXPECT_EQ(status.bottom - status.top, 32);
    EXPECT_EQ(rect_of(queueList).bottom, status.top);

    HBITMAP picture = uiResources.toolbarBitmaps[3];
    const PixelSurface* source = gdi_bitmap_surface(picture);
    ASSERT_NE(source, nullptr);
    gdi_clear_recorded_ops(button);
    // Forces one full repaint of the button in its released state, so that the pixels compared
    // below are fresh.
    InvalidateRect(button, nullptr, TRUE);
    pump();
    const PixelSurface* pixels = gdi_window_surface(button);
    ASSERT_NE(pixels, nullptr);
    // Picture pixel x, y has to fill the window pixels from 2x, 2y to 2x+1, 2y+1; for 60, 46 these
    // are columns 120 and 121 in rows 92 and 93. Scaling that blends neighbours would fail here.
    for (const auto& [x, y] : {std::pair{9, 9}, std::pair{30, 20}, std::pair{60, 46}}) {
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                EXPECT_EQ(pixels->pixel(2 * x + dx, 2 * y + dy), source->pixel(x, y)) << x << "," << y;
            }
        }
    }

    button_user_press(button, true);
    const auto frames = records_of(button, DrawKind::FrameRect);
    ASSERT_EQ(frames.size(), 1u);
    // Each coordinate is twice that of the frame at the usual density, 1, 1, 61, 47.
    EXPECT_TRUE(same_rect(frames[0].rect, RECT{2, 2, 122, 94}));
    // The picture is moved by two window pixels, so window pixel 20 shows picture pixel (20 - 2) /
    // 2 = 9.
    EXPECT_EQ(pixels->pixel(2 * 10, 2 * 10), source->pixel(9, 9));
    button_user_press(button, false);
}

// The mouse over a toolbar button shows its help, as a press does; it goes when the mouse moves off
// to anything else, and stays while the mouse moves on the same button.
TEST_F(DrawingTest, pointing_at_a_toolbar_button_shows_its_help_until_the_mouse_leaves) {
    start_with({"http://h/a"});
    // Reports what one mouse move over a window did to the help area. The records are cleared
    // first, so nullopt means that the area was not touched, while an empty string means that it
    // was wiped.
    auto point_at = [this](HWND window) {
        gdi_clear_recorded_ops(statusLine);
        SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                    MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return help_shown();
    };
    EXPECT_EQ(point_at(childWindows[DELETE_BUTTON]), "Delete a URL");
    EXPECT_EQ(point_at(childWindows[DELETE_BUTTON]), std::nullopt) << "drawn once while it stays";
    EXPECT_EQ(point_at(modeButton), "Download files from remote");
    EXPECT_EQ(point_at(queueList), "");
    // The help was wiped by the move before, so a second move over the list has nothing left to
    // clear and draws nothing.
    EXPECT_EQ(point_at(queueList), std::nullopt);
    EXPECT_EQ(point_at(childWindows[DELETE_BUTTON]), "Delete a URL");
    EXPECT_EQ(point_at(mainWindow), "") << "the mouse left the window";
}

TEST_F(DrawingTest, the_mode_button_shows_the_picture_and_help_of_the_current_mode) {
    start_with({});
    struct Case {
        int selection;
        HBITMAP picture;
        const char* help;
    };
    // Send mode comes first because the program starts in receive mode; this way both selections
    // are real changes of the mode.
    const Case cases[] = {{1, uiResources.sendBitmap, "Upload file to host"},
                          {0, uiResources.toolbarBitmaps[6], "Download files from remote"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        combobox_user_select(modeList, c.selection);
        // Cleared between the selection and the pump, so that the one picture counted is the
        // repaint that the change of mode left pending.
        gdi_clear_recorded_ops(modeButton);
        pump();
        const auto blits = records_of(modeButton, DrawKind::BitBlt);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].bitmap, c.picture);
        gdi_clear_recorded_ops(statusLine);
        button_user_press(modeButton, true);
        // The press adds its picture after the one already counted above, so the last record is
        // the pressed button.
        EXPECT_EQ(records_of(modeButton, DrawKind::BitBlt).back().bitmap, c.picture);
        EXPECT_EQ(help_shown(), c.help);
        // Let go off the button: the run it would start is not the point here.
        SendMessage(modeButton, BM_SETSTATE, FALSE, 0);
        EXPECT_EQ(help_shown(), "");
    }
}

TEST_F(DrawingTest, a_highlighted_menu_item_shows_its_help_until_the_menu_closes) {
    start_with({});
    const uintptr_t menu = index_from_handle(GetMenu(mainWindow));
    struct Case {
        UINT item;
        int mode;
        const char* help;
    };
    // Item 2000 appears twice because its help follows the current mode, not the item alone. The
    // last id has no help, and for it the area is still cleared, which gives an empty string and
    // not nullopt.
    const Case cases[] = {
        {121, MODE_RECEIVE, "Selects all items in listbox"},
        {11, MODE_RECEIVE, "Exit from this program"},
        {3001, MODE_RECEIVE, "About this program"},
        {2000, MODE_RECEIVE, "Download files from remote"},
        {2000, MODE_SEND, "Upload files to remote"},
        {2111, MODE_SEND, "Schedule upload at later time"},
        {51682, MODE_RECEIVE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        SetMode(c.mode);
        menu_select(c.item, 0, menu);
        EXPECT_EQ(help_shown(), c.help);
    }
    // Puts a help text up first, so that the message after it has something to take away.
    menu_select(121, 0, menu);
    // Flags of 0xFFFF without a menu are how Windows reports that the menu has closed.
    menu_select(0, 0xFFFF, 0);
    EXPECT_EQ(help_shown(), "");
    menu_select(menu, 0, menu);
    EXPECT_EQ(help_shown(), "");
    // The title of a popup comes with MF_POPUP and the popup itself in place of a command number,
    // so there is no command whose help could be shown.
    menu_select(index_from_handle(GetSubMenu(GetMenu(mainWindow), 1)), MF_POPUP, menu);
    EXPECT_EQ(help_shown(), "");
}

// The menu, its help texts and the commands share one table: a text or a number out of step with
// its neighbours shows here as a wrong help beside a menu text.
TEST_F(DrawingTest, each_menu_item_shows_the_help_of_its_own_command) {
    start_with({});
    HMENU bar = GetMenu(mainWindow);
    std::vector<std::string> shown;
    for (int p = 0; p < GetMenuItemCount(bar); ++p) {
        HMENU popup = GetSubMenu(bar, p);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            char text[64] = "";
            if (GetMenuString(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) == 0) {
                continue;  // a separator
            }
            // The item is looked up by its position but selected by its command number, so the
            // text and the help are found by separate ways and can disagree.
            menu_select(GetMenuItemID(popup, i), 0, index_from_handle(bar));
            shown.push_back(std::string(text) + ": " + help_shown().value_or("(not cleared)"));
        }
    }
    // Compared as one list, so a failure shows all pairs together and a shift by one place is easy
    // to see. An empty help, as for the drop window, is allowed but has to be listed here.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "&New: Enter a new URL",
                         "&Config: Edit configuration",
                         "Show &Log: Show log",
                         "E&xit: Exit from this program",
                         "&Paste\tCtrl+V: Paste a URL",
                         "&Delete\tDel: Delete a URL",
                         "&Select All\tCtrl+A: Selects all items in listbox",
                         "&Undo Delete\tCtrl+Z: Bring back the entries deleted last",
                         "&Send: Upload file to host",
                         "Send &Later: Schedule upload at later time",
                         "&Receive: Download files from remote",
                         "R&eceive Later: Schedule download at later time",
                         "&Drop Window: ",
                         "&Contents: Display context sensitive help",
                         "&About..: About this program",
                     }));
}

TEST_F(DrawingTest, system_menu_help_shows_only_outside_the_drop_window) {
    start_with({});
    HMENU systemMenu = GetSystemMenu(mainWindow, FALSE);
    const std::pair<UINT, const char*> items[] = {
        {SC_SIZE, "Change ftp window size"},     {SC_MOVE, "Change ftp window position"},
        {SC_MINIMIZE, "Iconize ftp window"},     {SC_MAXIMIZE, "Enlarge ftp window to fill screen"},
        {SC_CLOSE, "Exit from this program"},    {SC_RESTORE, "Restore ftp window to normal size"},
        {SC_TASKLIST, "Switch to another task"},
    };
    for (const auto& [item, help] : items) {
        menu_select(item, 0, index_from_handle(systemMenu));
        EXPECT_EQ(help_shown(), help);
    }

    // Turns the main window into the drop window. The system menu is asked for again afterwards,
    // so that the messages name the menu the window has now.
    SendMessage(mainWindow, WM_COMMAND, CMD_DROP_WINDOW, 0);
    systemMenu = GetSystemMenu(mainWindow, FALSE);
    menu_select(SC_MOVE, 0, index_from_handle(systemMenu));
    EXPECT_EQ(help_shown(), "");
    // An ordinary command still shows its help in the drop window, even when the message names the
    // system menu; only the help of the system commands is left out.
    menu_select(121, 0, index_from_handle(systemMenu));
    EXPECT_EQ(help_shown(), "Selects all items in listbox");
}

TEST_F(DrawingTest, deleting_the_longest_line_shrinks_the_extent_to_the_next_widest) {
    start_with({"http://h/short", "http://h/" + std::string(120, 'w'), "http://h/" + std::string(40, 'm')});
    const int longest = extent_of(line_of(1));
    const int next = extent_of(line_of(2));
    ASSERT_GT(longest, next);
    EXPECT_EQ(SendMessage(queueList, LB_GETHORIZONTALEXTENT, 0, 0), longest);
    SendMessage(queueList, LB_SETSEL, TRUE, 1);
    // Command 115 deletes the selected line. The extent then has to be found anew from the lines
    // that remain, and the widest of these is the one with 40 letters, not the first in the list.
    SendMessage(mainWindow, WM_COMMAND, 115, 0);
    EXPECT_EQ(SendMessage(queueList, LB_GETHORIZONTALEXTENT, 0, 0), next);
}

TEST_F(DrawingTest, list_rows_follow_each_other_one_line_of_their_text_apart) {
    start_with({"http://h/a", "http://h/b", "http://h/c"});
    HDC dc = GetDC(queueList);
    HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
    // The high word of the text extent is the height; measured in the list font, it is the
    // expected distance from one row to the next.
    const int lineHeight = HIWORD(GetTextExtent(dc, "Ag", 2));
    SelectObject(dc, previous);
    ReleaseDC(queueList, dc);
    gdi_clear_recorded_ops(queueList);
    InvalidateRect(queueList, nullptr, TRUE);
    pump();
    const auto texts = records_of(queueList, DrawKind::TabbedText);
    ASSERT_EQ(texts.size(), 3u);
    for (size_t row = 0; row < texts.size(); ++row) {
        EXPECT_EQ(texts[row].text, line_of(static_cast<int>(row)));
        // With a line height h the rows start at 0, h and 2h, so there is no gap between them and
        // no overlap.
        EXPECT_EQ(texts[row].rect.top, static_cast<int>(row) * lineHeight) << row;
    }
    // Other owner-drawn controls keep the size they asked for.
    MEASUREITEMSTRUCT other{ODT_BUTTON, CMD_DELETE, 0, 7, 7, 0};
    // An answer of 0 and a height still at 7 show that the main window sets sizes for its list
    // only and leaves the button's structure alone.
    EXPECT_EQ(SendMessage(mainWindow, WM_MEASUREITEM, CMD_DELETE, reinterpret_cast<LPARAM>(&other)), 0);
    EXPECT_EQ(other.itemHeight, 7u);
}

}  // namespace
