/*
 * Sets how far a list box scrolls sideways by measuring each of its lines in the shared list font.
 */
#include "queue/list_extent.h"

#include <string>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "windows/ui_resources.h"

// Every line is measured on every call; no width is kept between calls.
void SetListExtent(HWND list, bool plain) {
    HDC dc = GetDC(list);
    // Both the line widths and tmAveCharWidth depend on the font selected here.
    HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    unsigned widest = 0;
    for (int i = 0; i < count; ++i) {
        const std::string line = list_box_text(list, i);
        const int n = static_cast<int>(line.size());
        const DWORD extent = plain ? GetTextExtent(dc, line.c_str(), n)
                                   : GetTabbedTextExtent(dc, line.c_str(), n, 2, uiResources.tabStops);
        // The low word is the width: 300 and 420 with an average character of 7 give 427; an empty
        // list keeps 0.
        widest = std::max(widest, static_cast<unsigned>(LOWORD(extent) + metrics.tmAveCharWidth));
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    SendMessage(list, LB_SETHORIZONTALEXTENT, widest, 0);
}
