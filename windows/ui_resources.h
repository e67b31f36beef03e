// The drawing resources made at start-up and used by the child windows, the progress window and
// the list drawing.
#pragma once

#include "platform/types.h"

struct UiResources {
    HFONT listFont = nullptr;
    int tabStops[2] = {0, 0};
    COLORREF highlightText = 0;
    COLORREF highlight = 0;
    COLORREF windowText = 0;
    COLORREF windowBackground = 0;
    HBRUSH greyBrush = nullptr;
    HCURSOR waitCursor = nullptr;
    HCURSOR arrowCursor = nullptr;
    HBITMAP toolbarBitmaps[9] = {};
    HBITMAP sendBitmap = nullptr;
    HICON classIcon = nullptr;
};

extern UiResources uiResources;

// The toolbar pictures, in the order of toolbarBitmaps.
constexpr const char* TOOLBAR_BITMAP_NAMES[9] = {"NEW",     "info",          "PASTE",  "DELETE", "SETTING",
                                                 "SHOWLOG", "FILERECEIVEBM", "EXITBM", "HELPBM"};
constexpr int FILERECEIVE_BITMAP = 6;

void ReadSystemColours();
void LoadToolbarBitmaps();
void ComputeTabStops(HWND window);
void DeleteUiResources();
