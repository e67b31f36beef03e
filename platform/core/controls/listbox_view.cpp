/*
 * Works out which rows of a list box are on screen and, for an owner-drawn list, has each one
 * drawn from a DRAWITEMSTRUCT that describes it. The client area less its scroll bars gives the
 * page size, and the model's top index and left offset place the rows; painting, redraws and caret
 * moves all build on that geometry. Scrolling changes the top index and invalidates, so its result
 * appears at the next paint, while a selection or focus change in an owner-drawn list is drawn at
 * once.
 */
#include "platform/core/controls/listbox_view.h"

#include <algorithm>

#include "platform/core/controls/control_common.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"

namespace {

// A row is in view as soon as its top edge lies inside the area, so a last row that is partly cut
// off is drawn too: with a height of 50 and rows of 16, the fourth row starts at 48 and still
// counts.
bool in_view(HWND hwnd, const ListBoxModel& model, int index) {
    return index >= model.top &&
           (index - model.top) * model.itemHeight < listbox_view_area(hwnd, model).height;
}

UINT item_state(HWND hwnd, const ListBoxModel& model, int index) {
    UINT state = 0;
    if (model.items.contains(index) && model.items[index].selected) {
        state |= ODS_SELECTED;
    }
    if (model.focused && (index == model.caret || index == -1)) {
        state |= ODS_FOCUS;
    }
    if (!IsWindowEnabled(hwnd)) {
        state |= ODS_DISABLED;
    }
    return state;
}

// Item -1 stands for an empty list, drawn as its focus rectangle on the first row.
DRAWITEMSTRUCT describe_item(HWND hwnd, const ListBoxModel& model, int index, UINT action, HDC dc) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = static_cast<UINT>(index);
    item.itemAction = action;
    item.itemState = item_state(hwnd, model, index);
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = listbox_item_rect(hwnd, model, index == -1 ? model.top : index);
    item.itemData = model.items.contains(index) ? model.items[index].data : 0;
    return item;
}

void draw_rows(HWND hwnd, HDC dc) {
    const ListBoxModel* model = listbox_model(hwnd);
    if (model->items.count() == 0) {
        if (model->focused) {
            DRAWITEMSTRUCT item = describe_item(hwnd, *model, -1, ODA_FOCUS, dc);
            send_draw_item(hwnd, item);
        }
        return;
    }
    // The parent's drawing may remove items or the whole list, so the model is fetched again after
    // each row and tested before it is used.
    for (int index = model->top; model && model->items.contains(index) && in_view(hwnd, *model, index);
         ++index, model = listbox_model(hwnd)) {
        DRAWITEMSTRUCT item = describe_item(hwnd, *model, index, ODA_DRAWENTIRE, dc);
        send_draw_item(hwnd, item);
    }
}

}  // namespace

ListBoxViewArea listbox_view_area(HWND hwnd, const ListBoxModel& model) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    const int vbar = GetSystemMetrics(SM_CXVSCROLL);
    const int hbar = GetSystemMetrics(SM_CYHSCROLL);
    ListBoxViewArea area{client.right - client.left, client.bottom - client.top, false, false};
    const int rowsHeight = model.items.count() * model.itemHeight;
    // Each bar takes room from the other: the vertical one is looked at again once the horizontal
    // one is known. The horizontal one needs no second look, since a vertical bar that the second
    // look adds was only needed because the horizontal one shows already.
    area.vertical = (style & WS_VSCROLL) && rowsHeight > area.height;
    area.horizontal =
        (style & WS_HSCROLL) && model.horizontalExtent > area.width - (area.vertical ? vbar : 0);
    // With a 100 by 100 client, 16-pixel bars, rows 90 high and an extent of 120, the first look
    // finds no vertical bar, 120 > 100 brings the horizontal one, and now 90 > 84 adds the
    // vertical one.
    area.vertical = (style & WS_VSCROLL) && rowsHeight > area.height - (area.horizontal ? hbar : 0);
    area.width = std::max(0, area.width - (area.vertical ? vbar : 0));
    area.height = std::max(0, area.height - (area.horizontal ? hbar : 0));
    return area;
}

// Whole rows only, and at least one, so that scrolling an item into view always shows it.
int listbox_page_rows(HWND hwnd, const ListBoxModel& model) {
    // The item height is a divisor here, so it must not be zero.
    return std::max(1, listbox_view_area(hwnd, model).height / model.itemHeight);
}

// The rectangle is in client coordinates: with top 2 and rows of 16, index 5 spans 48 to 64, and a
// row above the top index gets a negative position.
RECT listbox_item_rect(HWND hwnd, const ListBoxModel& model, int index) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int top = (index - model.top) * model.itemHeight;
    return RECT{-model.left, top,
                std::max<int>(client.right - client.left, model.horizontalExtent) - model.left,
                top + model.itemHeight};
}

// Below the last row the list shows its window colour, so rows that were removed do not stay on
// the screen.
void clear_below_rows(HWND hwnd, HDC dc, const ListBoxModel& model) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int rows = std::max(model.items.count() - model.top, 0);
    RECT rest{0, rows * model.itemHeight, client.right, client.bottom};
    if (rest.top < rest.bottom) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &rest, brush);
        DeleteObject(brush);
    }
}

void paint_listbox(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    const ListBoxModel* model = listbox_model(hwnd);
    if (model && model->ownerDrawn) {
        // Clearing comes first because it uses the model fetched above, which the parent may
        // change once rows are being drawn; draw_rows fetches its own.
        clear_below_rows(hwnd, dc, *model);
        draw_rows(hwnd, dc);
    }
    EndPaint(hwnd, &paint);
}

void show_item_change(HWND hwnd, int index, UINT action) {
    const ListBoxModel* model = listbox_model(hwnd);
    if (!model) {
        return;
    }
    if (!model->ownerDrawn) {
        invalidate(hwnd);
        return;
    }
    const bool emptyFocus = index == -1 && model->items.count() == 0;
    // Index -1 gets past the contains test only when the list is empty. A row that is hidden or
    // scrolled away is skipped, since a later paint draws it in its current state.
    if (!IsWindowVisible(hwnd) || (!emptyFocus && !model->items.contains(index)) ||
        !in_view(hwnd, *model, emptyFocus ? model->top : index)) {
        return;
    }
    draw_item_now(hwnd, describe_item(hwnd, *model, index, action, nullptr));
}

void show_selection_changes(HWND hwnd, const std::vector<int>& indices) {
    for (int index : indices) {
        show_item_change(hwnd, index, ODA_SELECT);
    }
}

void show_focus_change(HWND hwnd) {
    const ListBoxModel* model = listbox_model(hwnd);
    if (model) {
        show_item_change(hwnd, model->items.count() == 0 ? -1 : model->caret, ODA_FOCUS);
    }
}

void scroll_listbox_to(HWND hwnd, int top) {
    ListBoxModel* model = listbox_model(hwnd);
    if (!model) {
        return;
    }
    // The last top index still fills a page: 10 items with 4 whole rows give 6, and a list that
    // fits gives 0.
    const int lastTop = std::max(0, model->items.count() - listbox_page_rows(hwnd, *model));
    top = std::clamp(top, 0, lastTop);
    if (top == model->top) {
        return;
    }
    model->top = top;
    invalidate(hwnd);
}

void move_caret(HWND hwnd, int index) {
    ListBoxModel* model = listbox_model(hwnd);
    if (!model || !model->items.contains(index)) {
        return;
    }
    // Scrolls no further than needed: an item above becomes the top row, one below the last whole
    // row. With 4 rows and top 0, index 6 gives top 3. This comes before the comparison with the
    // old caret, so a current item that was scrolled away is brought back as well.
    if (index < model->top) {
        scroll_listbox_to(hwnd, index);
    } else if (index >= model->top + listbox_page_rows(hwnd, *model)) {
        scroll_listbox_to(hwnd, index - listbox_page_rows(hwnd, *model) + 1);
    }
    const int previous = model->caret;
    if (previous == index) {
        return;
    }
    // Stored before the redraws because item_state reads it: the old item then goes out without
    // ODS_FOCUS and the new one with it.
    model->caret = index;
    // The focus rectangle is drawn by toggling: off at the old item, on at the new one.
    if (model->focused) {
        show_item_change(hwnd, previous, ODA_FOCUS);
        show_item_change(hwnd, index, ODA_FOCUS);
    } else if (!model->ownerDrawn) {
        invalidate(hwnd);
    }
}
