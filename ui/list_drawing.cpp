/*
 * Measures and paints the rows of an owner-drawn list box with the font, colours and tab stops
 * shared through uiResources. MeasureListItem takes the row size from listFont; DrawListItem
 * chooses between a full repaint through draw_item_text and a lone focus rectangle. A repaint
 * leaves the DC's colours, background mode and font as it found them.
 */
#include "ui/list_drawing.h"

#include <string>

#include "platform/core/text_access.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "windows/ui_resources.h"

namespace {

constexpr UINT EMPTY_LIST_ITEM = static_cast<UINT>(-1);
// Longest text drawn for a row, in bytes: a row of 1500 is cut to its first 1023.
constexpr size_t ITEM_TEXT_LIMIT = 1023;

void draw_item_text(HWND list, const DRAWITEMSTRUCT& item) {
    std::string text = list_box_text(list, static_cast<int>(item.itemID));
    if (text.size() > ITEM_TEXT_LIMIT) {
        text.resize(ITEM_TEXT_LIMIT);
    }
    const bool selected = item.itemState & ODS_SELECTED;
    const COLORREF background = selected ? uiResources.highlight : uiResources.windowBackground;
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    const COLORREF oldText =
        SetTextColor(item.hDC, selected ? uiResources.highlightText : uiResources.windowText);
    const COLORREF oldBack = SetBkColor(item.hDC, background);
    // The row is filled already: an opaque text box would paint it a second time, once per row and
    // finished entry of a long run.
    const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(item.hDC, uiResources.listFont);
    TabbedTextOut(item.hDC, item.rcItem.left, item.rcItem.top, text.c_str(), static_cast<int>(text.size()), 2,
                  uiResources.tabStops, item.rcItem.left);
    SetBkMode(item.hDC, oldMode);
    SetTextColor(item.hDC, oldText);
    SetBkColor(item.hDC, oldBack);
    SelectObject(item.hDC, oldFont);
}

}  // namespace

void MeasureListItem(HWND list, MEASUREITEMSTRUCT* measure) {
    HDC dc = GetDC(list);
    HGDIOBJ previous = SelectObject(dc, uiResources.listFont);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    measure->itemHeight = static_cast<UINT>(metrics.tmHeight);
    measure->itemWidth = static_cast<UINT>(metrics.tmAveCharWidth);
}

int DrawListItem(HWND list, const DRAWITEMSTRUCT* item) {
    // An empty list has no row whose text could be read, so this test comes before itemID is used
    // as an index.
    if (item->itemID == EMPTY_LIST_ITEM) {
        DrawFocusRect(item->hDC, &item->rcItem);
        return 1;
    }
    // A request that also carries ODA_FOCUS ends in this branch: DrawFocusRect inverts pixels, so
    // a second call would erase the rectangle just drawn.
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        draw_item_text(list, *item);
        if (item->itemState & ODS_FOCUS) {
            DrawFocusRect(item->hDC, &item->rcItem);
        }
        return 1;
    }
    if (item->itemAction & ODA_FOCUS) {
        // The same inverting call draws the rectangle when the focus arrives and removes it when
        // the focus leaves.
        DrawFocusRect(item->hDC, &item->rcItem);
        return 1;
    }
    return 0;
}
