/*
 * Creates the main window's children from one table, fits those that depend on the client size to
 * it again, and paints the three static panels itself. CreateChildWindows must run first: it fills
 * childWindows and the named handles that LayoutChildren and the panel procedures work on. Each
 * panel's window procedure is replaced by one that handles WM_PAINT and passes other messages to
 * the procedure saved in `panels`. RestorePanelProcedures undoes the replacement from the same
 * array.
 */
#include "app/child_windows.h"

#include "app/main_window.h"
#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "queue/list_extent.h"
#include "transfer/run_commands.h"
#include "ui/list_status.h"
#include "ui/panel_drawing.h"
#include "ui/schedule_display.h"
#include "windows/screen_scale.h"
#include "windows/ui_resources.h"

HWND childWindows[CHILD_WINDOW_COUNT];
HWND topPanel;
HWND columnHeader;
HWND statusLine;
HWND modelessDialog = nullptr;
HWND modeList;
HWND queueList;
HWND modeButton;

namespace {

struct ChildLayout {
    const char* className;
    const char* text;
    int id;
    int x, y, width, height;
    DWORD style;
};

constexpr int BUTTON_WIDTH = 64;
constexpr int BUTTON_HEIGHT = 50;

struct Subclass {
    HWND* window;
    WNDPROC previous;
    // Kept because FreeProcInstance needs the address that MakeProcInstance returned; null marks
    // an unused slot.
    FARPROC instance;
};
Subclass panels[3];

// The panel procedures get only a window handle, so the saved procedure is looked up by it; a
// window found in no slot gets DefWindowProc.
WNDPROC previous_proc(HWND hwnd) {
    for (const Subclass& panel : panels) {
        if (*panel.window == hwnd) {
            return panel.previous;
        }
    }
    return DefWindowProc;
}

void line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// Paints a grey panel with its black and white rules; `draw` adds the rules particular to it.
template <typename Draw>
LRESULT paint_panel(HWND hwnd, Draw draw) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, uiResources.greyBrush);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ previous = SelectObject(dc, black);
    draw(dc, client.right, client.bottom, black, white);
    // The pen in use has to leave the device context first, since a selected pen must not be
    // deleted.
    SelectObject(dc, previous);
    DeleteObject(black);
    DeleteObject(white);
    EndPaint(hwnd, &paint);
    return 0;
}

LRESULT TopPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        return CallWindowProc(previous_proc(hwnd), hwnd, message, wParam, lParam);
    }
    return paint_panel(hwnd, [](HDC dc, int w, int, HPEN, HPEN white) {
        // Unscaled, the black rule lies at 52 and the white one at 53, just under buttons that
        // start at 2 and are 50 high.
        const int rule = ScreenPixels(52);
        line(dc, 0, 0, w, 0);
        line(dc, 0, rule, w, rule);
        SelectObject(dc, white);
        line(dc, 0, 1, w, 1);
        line(dc, 0, rule + 1, w, rule + 1);
    });
}

LRESULT ColumnHeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        return CallWindowProc(previous_proc(hwnd), hwnd, message, wParam, lParam);
    }
    return paint_panel(hwnd, [](HDC dc, int w, int h, HPEN, HPEN white) {
        const int t1 = uiResources.tabStops[0];
        const int t2 = uiResources.tabStops[1];
        const auto S = ScreenPixels;
        line(dc, 0, 0, w, 0);
        line(dc, 0, S(32), w, S(32));
        line(dc, t1, 0, t1, h);
        line(dc, t2, 0, t2, h);
        SelectObject(dc, white);
        line(dc, 0, 1, w, 1);
        line(dc, 0, S(32) - 1, w, S(32) - 1);
        line(dc, t1 + 1, 0, t1 + 1, h);
        line(dc, t2 + 1, 0, t2 + 1, h);
        DrawPanelText(dc, "Date", S(10), S(10));
        DrawPanelText(dc, "Status", t1 + S(10), S(10));
        DrawPanelText(dc, "URL", t2 + S(20), S(10));
    });
}

// Its help texts are drawn into it directly and are not repainted; the scheduled runs at its right
// end are.
LRESULT StatusLineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) {
        return CallWindowProc(previous_proc(hwnd), hwnd, message, wParam, lParam);
    }
    // PaintListStatus has to wait until this is done, because the grey fill would cover anything
    // drawn into the panel earlier.
    const LRESULT painted =
        paint_panel(hwnd, [](HDC dc, int w, int, HPEN, HPEN) { DrawScheduledRuns(dc, w); });
    PaintListStatus();
    return painted;
}

// The window must exist already, and `window` must point at a lasting variable, because the
// pointer itself is stored; `slot` is 0 to 2.
void subclass(int slot, HWND* window, WNDPROC proc, HINSTANCE instance) {
    FARPROC procInstance = MakeProcInstance(reinterpret_cast<FARPROC>(proc), instance);
    const LONG_PTR previous = SetWindowLong(*window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procInstance));
    panels[slot] = Subclass{window, reinterpret_cast<WNDPROC>(previous), procInstance};
}

}  // namespace

void CreateChildWindows(HWND main, HINSTANCE instance, bool visible) {
    const auto S = ScreenPixels;
    RECT client;
    GetClientRect(main, &client);
    const int W = client.right;
    const int H = client.bottom;
    const int T = client.top;
    // The buttons are their pictures, which grow by whole multiples only.
    const int BW = BUTTON_WIDTH * PictureZoom();
    // With a zoom of 2 a button is 128 wide and 100 high, and the third one starts at x = 256.
    const int BH = BUTTON_HEIGHT * PictureZoom();
    const int BY = S(2);
    const ChildLayout layouts[CHILD_WINDOW_COUNT] = {
        {"STATIC", nullptr, -1, 0, 0, W, S(82), 0},
        {"STATIC", nullptr, -1, 0, H - S(16), W, S(16), 0},
        {"STATIC", nullptr, -1, 0, S(82), W, S(32), 0},
        {"COMBOBOX", "List", MODE_LIST_ID, 0, S(56), S(100), S(56), CBS_DROPDOWNLIST | WS_VSCROLL},
        {"LISTBOX", "List", QUEUE_LIST_ID, 0, S(114), W, H - T - S(130),
         WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
        {"button", nullptr, CMD_NEW, 0, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_PASTE, BW, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_DELETE, 2 * BW, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_CONFIG, 3 * BW, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_SHOW_LOG, 4 * BW, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_RECEIVE, 5 * BW, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_EXIT, 6 * BW, BY, BW, BH, BS_OWNERDRAW},
        {"button", nullptr, CMD_HELP, 7 * BW, BY, BW, BH, BS_OWNERDRAW},
    };
    const DWORD base = WS_CHILD | (visible ? WS_VISIBLE : 0);
    for (int i = 0; i < CHILD_WINDOW_COUNT; ++i) {
        const ChildLayout& layout = layouts[i];
        // A child's id travels in the menu argument; the -1 of the static panels becomes 65535
        // through WORD.
        childWindows[i] =
            CreateWindow(layout.className, layout.text, base | layout.style, layout.x, layout.y, layout.width,
                         layout.height, main,
                         handle_from_index<HMENU>(static_cast<uintptr_t>(static_cast<WORD>(layout.id))),
                         instance, nullptr);
    }
    topPanel = childWindows[0];
    statusLine = childWindows[1];
    columnHeader = childWindows[2];
    modeList = childWindows[3];
    queueList = childWindows[4];
    // Position 10 is the button created with CMD_RECEIVE; a row inserted earlier in the table
    // shifts this and the other indices.
    modeButton = childWindows[10];
    // Receive has to be added first: the position chosen in this list, 0 or 1, is handed to
    // ApplyMode as the mode.
    SendMessage(modeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Receive"));
    SendMessage(modeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Send"));
    SendMessage(modeList, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the mode has to be set by its own call.
    SetMode(MODE_RECEIVE);
    subclass(0, &topPanel, TopPanelProc, instance);
    subclass(1, &columnHeader, ColumnHeaderProc, instance);
    subclass(2, &statusLine, StatusLineProc, instance);
}

// Moves only the children whose place or size follows the client area; the mode list and the
// buttons keep fixed places from the top left. The numbers must match the table in
// CreateChildWindows: unscaled, the list starts at 114, which is 82 + 32, and 130 leaves 16 for
// the status line.
void LayoutChildren(HWND main) {
    RECT client;
    GetClientRect(main, &client);
    const int W = client.right;
    const int H = client.bottom;
    const auto S = ScreenPixels;
    MoveWindow(queueList, 0, S(114), W, H - client.top - S(130), TRUE);
    MoveWindow(topPanel, 0, 0, W, S(82), TRUE);
    MoveWindow(columnHeader, 0, S(82), W, S(32), TRUE);
    MoveWindow(statusLine, 0, H - S(16), W, S(16), TRUE);
    SetListExtent(queueList, false);
}

void RestorePanelProcedures() {
    for (Subclass& panel : panels) {
        if (panel.instance) {
            // The window gets its own procedure back before the instance is freed, or its next
            // message would go to a freed address. Clearing the slot afterwards makes a second
            // call do nothing.
            SetWindowLong(*panel.window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(panel.previous));
            FreeProcInstance(panel.instance);
            panel = Subclass{};
        }
    }
}
