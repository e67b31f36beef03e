/*
 * Fills the shared uiResources with colours, pictures and column positions, and frees its GDI
 * objects. Column positions are measured in listFont, so the font must exist before
 * ComputeTabStops runs.
 */
#include "windows/ui_resources.h"

#include "platform/core/user.h"
#include "platform/gdi/gdi.h"

UiResources uiResources;

// The values are copies; a later change of system colours needs another call.
void ReadSystemColours() {
    uiResources.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    uiResources.highlight = GetSysColor(COLOR_HIGHLIGHT);
    uiResources.windowText = GetSysColor(COLOR_WINDOWTEXT);
    uiResources.windowBackground = GetSysColor(COLOR_WINDOW);
}

void LoadToolbarBitmaps() {
    for (int i = 0; i < 9; ++i) {
        uiResources.toolbarBitmaps[i] = LoadBitmap(nullptr, TOOLBAR_BITMAP_NAMES[i]);
    }
    uiResources.sendBitmap = LoadBitmap(nullptr, "SENDBM");
}

// The columns: date and time, then the widest status with its percentage.
void ComputeTabStops(HWND window) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const char* dateSample = "00/00/00 00:00 ";
    uiResources.tabStops[0] = LOWORD(GetTextExtent(dc, dateSample, 15)) + metrics.tmAveCharWidth;
    const char* statusSample = "00/00/00 00:00\tAwaiting_Command_(000%)";
    // The sample's tab expands to tabStops[0], so that stop must be computed first; the width
    // counts from the line's start.
    uiResources.tabStops[1] =
        LOWORD(GetTabbedTextExtent(dc, statusSample, 38, 1, uiResources.tabStops)) + metrics.tmAveCharWidth;
    // Deselects listFont, which could not be deleted properly while selected into a DC.
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

void DeleteUiResources() {
    for (HBITMAP& bitmap : uiResources.toolbarBitmaps) {
        DeleteObject(bitmap);
        // Cleared so a repeated call cannot delete a stale handle.
        bitmap = nullptr;
    }
    DeleteObject(uiResources.sendBitmap);
    uiResources.sendBitmap = nullptr;
    DeleteObject(uiResources.listFont);
    uiResources.listFont = nullptr;
    DeleteObject(uiResources.greyBrush);
    uiResources.greyBrush = nullptr;
}
