#include "ui/toolbar_drawing.h"

#include "entry/transfer.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "resources/ids.h"
#include "transfer/run_commands.h"
#include "ui/command_help.h"
#include "windows/main_windows.h"
#include "windows/screen_scale.h"
#include "windows/ui_resources.h"

namespace {

constexpr int FIRST_BUTTON = 5;  // the buttons follow the panels and lists in childWindows
constexpr int BUTTON_COUNT = 8;
constexpr int MODE_BUTTON = 5;
// The picture of each button, as an index into toolbarBitmaps; "info" belongs to none.
constexpr int BUTTON_BITMAPS[BUTTON_COUNT] = {0, 2, 3, 4, 5, FILERECEIVE_BITMAP, 7, 8};

// Each flag belongs to the window it was set for, so a new main window starts released.
struct PressedFlag {
    HWND button = nullptr;
    bool pressed = false;
};
PressedFlag pressedFlags[BUTTON_COUNT];

int button_slot(HWND window) {
    for (int slot = 0; slot < BUTTON_COUNT; ++slot) {
        if (window && childWindows[FIRST_BUTTON + slot] == window) {
            return slot;
        }
    }
    return -1;
}

HBITMAP button_bitmap(int slot) {
    if (slot == MODE_BUTTON && CurrentMode() == MODE_SEND) {
        return uiResources.sendBitmap;
    }
    return uiResources.toolbarBitmaps[BUTTON_BITMAPS[slot]];
}

UINT button_command(int slot, HWND button) {
    if (slot == MODE_BUTTON) {
        return CurrentMode() == MODE_SEND ? CMD_SEND : CMD_RECEIVE;
    }
    return static_cast<UINT>(GetDlgCtrlID(button));
}

bool toggle_pressed(int slot, HWND button) {
    PressedFlag& flag = pressedFlags[slot];
    if (flag.button != button) {
        flag = PressedFlag{button, false};
    }
    flag.pressed = !flag.pressed;
    return flag.pressed;
}

// Blits from a memory DC holding `bitmap`: the source origin in the memory DC's units, the size in
// the target's; `shift` pictures pixels right and down, cut off at the far edges; the picture grows
// by the screen's zoom. A picture that cannot be read draws nothing.
void blit_bitmap(HDC dc, HBITMAP bitmap, POINT at, int shift, bool frame) {
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info)) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    const int previousMode = SetMapMode(memory, GetMapMode(dc));
    POINT origin{0, 0};
    DPtoLP(memory, &origin, 1);
    POINT size{info.bmWidth - shift, info.bmHeight - shift};
    DPtoLP(dc, &size, 1);
    const int zoom = PictureZoom();
    const int x = at.x + shift * zoom;
    const int y = at.y + shift * zoom;
    StretchBlt(dc, x, y, size.x * zoom, size.y * zoom, memory, origin.x, origin.y, size.x, size.y, SRCCOPY);
    if (frame) {
        const RECT rect{x, y, at.x + size.x * zoom, at.y + size.y * zoom};
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SetMapMode(memory, previousMode);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);
}

}  // namespace

void DrawButtonBitmap(HDC dc, HBITMAP bitmap, int shift, bool frame) {
    blit_bitmap(dc, bitmap, POINT{0, 0}, shift, frame);
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    blit_bitmap(dc, bitmap, POINT{x, y}, 0, false);
}

void ShowPointedButtonHelp(HWND pointed) {
    const int slot = button_slot(pointed);
    const UINT command = slot >= 0 ? button_command(slot, pointed) : 0;
    if (command == ShownHelpCommand()) {
        return;
    }
    if (command) {
        ShowCommandHelp(command);
    } else {
        ClearHelpArea();
    }
}

int DrawToolbarButton(const DRAWITEMSTRUCT* item) {
    const int slot = button_slot(item->hwndItem);
    if (slot < 0) {
        return 0;
    }
    HBITMAP bitmap = button_bitmap(slot);
    if (item->itemAction == ODA_DRAWENTIRE) {
        DrawButtonBitmap(item->hDC, bitmap, 0, false);
        return 1;
    }
    if (item->itemAction != ODA_SELECT) {
        return 0;
    }
    if (toggle_pressed(slot, item->hwndItem)) {
        DrawButtonBitmap(item->hDC, bitmap, 1, true);
        ShowCommandHelp(button_command(slot, item->hwndItem));
    } else {
        DrawButtonBitmap(item->hDC, bitmap, 0, false);
        ClearHelpArea();
        SetFocus(mainWindow);
    }
    return 1;
}
