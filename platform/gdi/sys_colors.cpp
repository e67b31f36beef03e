// The system colours of the classic grey scheme.
#include <array>

#include "platform/gdi/gdi.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF SILVER = RGB(192, 192, 192);
constexpr COLORREF GREY = RGB(128, 128, 128);
constexpr COLORREF NAVY = RGB(0, 0, 128);

constexpr std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> SYSTEM_COLORS = {
    SILVER,  // COLOR_SCROLLBAR
    GREY,    // COLOR_BACKGROUND
    NAVY,    // COLOR_ACTIVECAPTION
    WHITE,   // COLOR_INACTIVECAPTION
    WHITE,   // COLOR_MENU
    WHITE,   // COLOR_WINDOW
    BLACK,   // COLOR_WINDOWFRAME
    BLACK,   // COLOR_MENUTEXT
    BLACK,   // COLOR_WINDOWTEXT
    WHITE,   // COLOR_CAPTIONTEXT
    SILVER,  // COLOR_ACTIVEBORDER
    SILVER,  // COLOR_INACTIVEBORDER
    WHITE,   // COLOR_APPWORKSPACE
    NAVY,    // COLOR_HIGHLIGHT
    WHITE,   // COLOR_HIGHLIGHTTEXT
    SILVER,  // COLOR_BTNFACE
    GREY,    // COLOR_BTNSHADOW
    GREY,    // COLOR_GRAYTEXT
    BLACK,   // COLOR_BTNTEXT
    BLACK,   // COLOR_INACTIVECAPTIONTEXT
    WHITE,   // COLOR_BTNHIGHLIGHT
};

}  // namespace

COLORREF GetSysColor(int index) {
    return index >= 0 && index < static_cast<int>(SYSTEM_COLORS.size()) ? SYSTEM_COLORS[index] : BLACK;
}
