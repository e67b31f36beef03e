/*
 * Creates the font kept in uiResources.listFont and draws panel texts with it, so CreateListFont
 * has to run before DrawPanelText.
 */
#include "ui/panel_drawing.h"

#include <cstring>

#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "windows/ui_resources.h"

// "MS Sans Serif" bold at 8 points of the screen's resolution.
void CreateListFont() {
    HDC screen = GetDC(nullptr);
    LOGFONT font{};
    // A negative height means character height without internal leading. At 96 dots per inch, -768
    // / 72 is truncated to -10.
    font.lfHeight = -8 * GetDeviceCaps(screen, LOGPIXELSY) / 72;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    ReleaseDC(nullptr, screen);
    uiResources.listFont = CreateFontIndirect(&font);
}

void DrawPanelText(HDC dc, const char* text, int x, int y) {
    HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
    // OPAQUE fills the text's box with the panel grey, so a new text covers an older one as far as
    // it reaches.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(192, 192, 192));
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, previous);
}
