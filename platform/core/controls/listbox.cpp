// List boxes: the item messages, selection in one of two kinds, and the user's clicks.
//
// A multiple selection list has no current selection of its own: LB_GETCURSEL answers its focus
// item, and LB_SETCURSEL moves the focus item without touching the marks (the queue walk uses it
// to show the entry being worked on).
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/core/controls/control_common.h"
#include "platform/core/controls/controls.h"
#include "platform/core/controls/listbox_view.h"
#include "platform/core/user.h"

namespace {

using Handler = LRESULT (*)(HWND, ListBoxModel&, WPARAM, LPARAM);

// How the parameter is read depends on the list's kind. Without strings it is the item's value
// itself, and zero is a valid one; with strings it points to the text, and a null pointer gives no
// item, which both callers answer with LB_ERR.
std::optional<ListItem> item_from(const ListBoxModel& model, LPARAM lParam) {
    ListItem item;
    if (!model.hasStrings) {
        item.data = static_cast<DWORD>(lParam);
        return item;
    }
    if (lParam == 0) {
        return std::nullopt;
    }
    item.text = reinterpret_cast<const char*>(lParam);
    return item;
}

// The common end of both insertions: a negative index from the item list becomes LB_ERR, with no
// repaint and the focus item left alone.
LRESULT after_insert(HWND hwnd, ListBoxModel& model, int index) {
    if (index < 0) {
        return LB_ERR;
    }
    // Keeps the focus on the same entry: with the focus item at 2, an insertion at 1 makes it 3.
    // The count already includes the new item, so the first entry of an empty list leaves it at 0.
    if (model.items.count() > 1 && model.caret >= index) {
        ++model.caret;
    }
    invalidate(hwnd);
    return index;
}

LRESULT add_string(HWND hwnd, ListBoxModel& model, WPARAM, LPARAM lParam) {
    std::optional<ListItem> item = item_from(model, lParam);
    return item ? after_insert(hwnd, model, model.items.add(std::move(*item))) : LB_ERR;
}

LRESULT insert_string(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    std::optional<ListItem> item = item_from(model, lParam);
    return item ? after_insert(hwnd, model, model.items.insert(index_from(wParam), std::move(*item)))
                : LB_ERR;
}

LRESULT delete_string(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM) {
    const int index = index_from(wParam);
    if (!model.items.erase(index)) {
        return LB_ERR;
    }
    // The focus index drops when an item above it went, or when it was the last item and went
    // itself. Of four items with the focus at 3, deleting either 1 or 3 gives 2. Deleting item 2
    // while it has the focus leaves 2, now the item that moved up. An emptied list stays at 0.
    if (model.caret > index || (model.caret >= model.items.count() && model.caret > 0)) {
        --model.caret;
    }
    invalidate(hwnd);
    // Passing the old top index again clamps it to the shorter list: with room for four rows and
    // ten items scrolled to 6, a deletion brings the top to 5.
    scroll_listbox_to(hwnd, model.top);
    return model.items.count();
}

LRESULT reset_content(HWND hwnd, ListBoxModel& model, WPARAM, LPARAM) {
    model.items.clear();
    model.caret = 0;
    model.anchor = 0;
    model.rangeEnd = -1;
    model.top = 0;
    model.left = 0;
    invalidate(hwnd);
    return 0;
}

LRESULT get_count(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    return model.items.count();
}

// A list without strings hands out the item's value in place of a text.
LRESULT get_text(HWND, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    const int index = index_from(wParam);
    if (!model.items.contains(index) || lParam == 0) {
        return LB_ERR;
    }
    if (!model.hasStrings) {
        // Copied as bytes, so the caller's buffer needs room for a DWORD but no particular
        // alignment.
        std::memcpy(reinterpret_cast<void*>(lParam), &model.items[index].data, sizeof(DWORD));
        return sizeof(DWORD);
    }
    return copy_text_out(model.items[index].text, lParam);
}

LRESULT get_text_len(HWND, ListBoxModel& model, WPARAM wParam, LPARAM) {
    const int index = index_from(wParam);
    if (!model.items.contains(index)) {
        return LB_ERR;
    }
    // The length leaves out the terminating zero, so a caller adds one for its buffer. A list
    // without strings answers the size that get_text writes.
    return model.hasStrings ? static_cast<LRESULT>(model.items[index].text.size()) : sizeof(DWORD);
}

LRESULT get_sel(HWND, ListBoxModel& model, WPARAM wParam, LPARAM) {
    const int index = index_from(wParam);
    return model.items.contains(index) ? (model.items[index].selected ? 1 : 0) : LB_ERR;
}

// The index comes in lParam and the new mark in wParam. Index -1 means all items, and a single
// selection list refuses the message. The parent gets no LBN_SELCHANGE, unlike after a click.
LRESULT set_sel(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(lParam);
    if (!model.multipleSelection || (index != -1 && !model.items.contains(index))) {
        return LB_ERR;
    }
    const bool selected = wParam != 0;
    std::vector<int> changed;
    // For -1 the loop covers the whole list, for index 3 just item 3. Items that already have the
    // wanted mark are left out of the list, so they are not redrawn.
    for (int i = index == -1 ? 0 : index; i < (index == -1 ? model.items.count() : index + 1); ++i) {
        if (model.items[i].selected != selected) {
            model.items[i].selected = selected;
            changed.push_back(i);
        }
    }
    show_selection_changes(hwnd, changed);
    return 0;
}

LRESULT get_sel_count(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    return model.multipleSelection ? model.items.selected_count() : LB_ERR;
}

LRESULT get_sel_items(HWND, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    if (!model.multipleSelection || lParam == 0) {
        return LB_ERR;
    }
    int* out = reinterpret_cast<int*>(lParam);
    int written = 0;
    // wParam is the room in the caller's array, counted in ints. With items 1, 4 and 6 marked and
    // room for two, it gets 1 and 4 and the answer is 2.
    for (int i = 0; i < model.items.count() && static_cast<WPARAM>(written) < wParam; ++i) {
        if (model.items[i].selected) {
            out[written++] = i;
        }
    }
    return written;
}

LRESULT get_cur_sel(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    if (model.multipleSelection) {
        return model.items.count() > 0 ? model.caret : LB_ERR;
    }
    const int selected = model.items.first_selected();
    return selected >= 0 ? selected : LB_ERR;
}

LRESULT set_cur_sel(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM) {
    const int index = index_from(wParam);
    const bool valid = model.items.contains(index);
    if (model.multipleSelection) {
        if (!valid) {
            return LB_ERR;
        }
        move_caret(hwnd, index);
        return index;
    }
    // An index outside the list, such as -1, clears the selection. The answer is then LB_ERR
    // although the clearing was done, and move_caret ignores such an index, so the focus item
    // stays.
    std::vector<int> changed = model.items.select_only(valid ? index : -1);
    // The caret goes first because it may scroll the list, and the changed rows are then drawn at
    // places counted from the new top index.
    move_caret(hwnd, index);
    show_selection_changes(hwnd, changed);
    return valid ? index : LB_ERR;
}

LRESULT set_caret_index(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM) {
    const int index = index_from(wParam);
    if (!model.items.contains(index)) {
        return LB_ERR;
    }
    move_caret(hwnd, index);
    return 0;
}

LRESULT get_caret_index(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    return model.caret;
}

LRESULT get_top_index(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    return model.top;
}

// A valid index need not end up as the top one, because scrolling stops where the last page is
// full: with ten items and room for four rows, asking for 8 gives 6.
LRESULT set_top_index(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM) {
    const int index = index_from(wParam);
    if (!model.items.contains(index)) {
        return LB_ERR;
    }
    scroll_listbox_to(hwnd, index);
    return 0;
}

LRESULT set_horizontal_extent(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM) {
    // Masking the top bit keeps the extent from being negative.
    const int extent = static_cast<int>(wParam & 0x7FFFFFFF);
    if (extent != model.horizontalExtent) {
        model.horizontalExtent = extent;
        invalidate(hwnd);
        // A shorter extent may leave nothing in view at the old column.
        listbox_user_scroll_left(hwnd, model.left);
    }
    return 0;
}

LRESULT get_horizontal_extent(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    return model.horizontalExtent;
}

LRESULT find_string(HWND, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    if (!model.hasStrings || lParam == 0) {
        return LB_ERR;
    }
    const int found = model.items.find_prefix(index_from(wParam), reinterpret_cast<const char*>(lParam));
    return found >= 0 ? found : LB_ERR;
}

LRESULT get_item_height(HWND, ListBoxModel& model, WPARAM, LPARAM) {
    return model.itemHeight;
}

// The rectangle is in client coordinates and counted from the top index, so an item that is
// scrolled out of view gets one outside the client area, not an error.
LRESULT get_item_rect(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    const int index = index_from(wParam);
    if (!model.items.contains(index) || lParam == 0) {
        return LB_ERR;
    }
    *reinterpret_cast<RECT*>(lParam) = listbox_item_rect(hwnd, model, index);
    return TRUE;
}

LRESULT set_tab_stops(HWND hwnd, ListBoxModel& model, WPARAM wParam, LPARAM lParam) {
    const int* stops = reinterpret_cast<const int*>(lParam);
    // The model takes its own copy of the stops, so the caller's array may go away afterwards. A
    // null pointer counts as no stops, whatever wParam says.
    model.tabStops.assign(stops, stops + (stops ? wParam : 0));
    invalidate(hwnd);
    return TRUE;
}

struct MessageHandler {
    UINT message;
    Handler handler;
};

// Searched from top to bottom by listbox_proc before its own switch, so a message with an entry
// here does not reach DefWindowProc. A new list message needs a handler with the common signature
// and a row in this table.
const MessageHandler HANDLERS[] = {
    {LB_ADDSTRING, add_string},
    {LB_INSERTSTRING, insert_string},
    {LB_DELETESTRING, delete_string},
    {LB_RESETCONTENT, reset_content},
    {LB_GETCOUNT, get_count},
    {LB_GETTEXT, get_text},
    {LB_GETTEXTLEN, get_text_len},
    {LB_GETSEL, get_sel},
    {LB_SETSEL, set_sel},
    {LB_GETSELCOUNT, get_sel_count},
    {LB_GETSELITEMS, get_sel_items},
    {LB_GETCURSEL, get_cur_sel},
    {LB_SETCURSEL, set_cur_sel},
    {LB_SETCARETINDEX, set_caret_index},
    {LB_GETCARETINDEX, get_caret_index},
    {LB_GETTOPINDEX, get_top_index},
    {LB_SETTOPINDEX, set_top_index},
    {LB_SETHORIZONTALEXTENT, set_horizontal_extent},
    {LB_GETHORIZONTALEXTENT, get_horizontal_extent},
    {LB_FINDSTRING, find_string},
    {LB_GETITEMHEIGHT, get_item_height},
    {LB_GETITEMRECT, get_item_rect},
    {LB_SETTABSTOPS, set_tab_stops},
};

// The row height of a plain list is the dialog font's; an owner-drawn one asks its parent.
LRESULT create_listbox(HWND hwnd) {
    Window* window = find_window(hwnd);
    if (!window) {
        return -1;
    }
    const SIZE fontUnits = dialog_base_units("MS Sans Serif", 8);
    // The height is kept at 1 or more because page_rows divides by the row height. The model is
    // attached before the parent is asked for a height, so list messages sent from its
    // WM_MEASUREITEM handler already find one.
    window->control = std::make_unique<ListBoxModel>(window->style, std::max(1, fontUnits.cy));
    if (!(window->style & LBS_OWNERDRAWFIXED)) {
        return 0;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    // The height offered is the font's, so a parent that leaves the structure alone keeps it. All
    // rows share one height, hence a single question with item 0.
    MEASUREITEMSTRUCT measure{ODT_LISTBOX,
                              static_cast<UINT>(window->id),
                              0,
                              static_cast<UINT>(client.right - client.left),
                              static_cast<UINT>(std::max(1, fontUnits.cy)),
                              0};
    SendMessage(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // Looked up again because the parent's handler has run in between and may have destroyed the
    // window. A height of 0 from the parent is raised to 1.
    if (ListBoxModel* model = listbox_model(hwnd)) {
        model->itemHeight = std::max(1, static_cast<int>(measure.itemHeight));
    }
    return 0;
}

LRESULT set_focused(HWND hwnd, bool focused, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxModel* model = listbox_model(hwnd);
    // Only a real change is shown: the focus rectangle is toggled, so drawing it for a repeated
    // WM_SETFOCUS would remove it. The flag is set before drawing because the item state is built
    // from it.
    if (model && model->focused != focused) {
        model->focused = focused;
        show_focus_change(hwnd);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The user's click changes the marks; returns whether any changed.
bool select_by_user(HWND hwnd, int index) {
    move_caret(hwnd, index);
    ListBoxModel* model = listbox_model(hwnd);
    if (!model || !model->items.contains(index)) {
        return false;
    }
    model->anchor = index;
    model->rangeEnd = -1;
    std::vector<int> changed;
    if (model->multipleSelection) {
        model->items[index].selected = !model->items[index].selected;
        changed.push_back(index);
    } else {
        changed = model->items.select_only(index);
    }
    show_selection_changes(hwnd, changed);
    return !changed.empty();
}

}  // namespace

LRESULT listbox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // This comes before the model is looked up because create_listbox makes the model. Any message
    // that arrives without one gets the default handling.
    if (message == WM_CREATE) {
        return create_listbox(hwnd);
    }
    ListBoxModel* model = listbox_model(hwnd);
    if (!model) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    for (const MessageHandler& entry : HANDLERS) {
        if (entry.message == message) {
            return entry.handler(hwnd, *model, wParam, lParam);
        }
    }
    switch (message) {
        case WM_PAINT:
            paint_listbox(hwnd);
            return 0;
        case WM_SIZE:
            // Grown so that fewer rows are below the top than fit, the list shows its first rows
            // again: rows above the top would otherwise stay out of view with nothing to scroll.
            scroll_listbox_to(hwnd, model->top);
            // A wider client leaves less to scroll: with an extent of 300 and a client grown from
            // 100 to 200, the largest left column falls from 200 to 100.
            listbox_user_scroll_left(hwnd, model->left);
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_SETFOCUS:
            return set_focused(hwnd, true, message, wParam, lParam);
        case WM_KILLFOCUS:
            return set_focused(hwnd, false, message, wParam, lParam);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void listbox_user_click(HWND hwnd, int index, bool doubleClick) {
    const ListBoxModel* model = listbox_model(hwnd);
    if (!model || !model->items.contains(index) || !IsWindowEnabled(hwnd)) {
        return;
    }
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
    }
    const bool changed = select_by_user(hwnd, index);
    // Taking the focus and drawing both send messages, and their handlers may have destroyed the
    // list, so the earlier pointer is not used again.
    model = listbox_model(hwnd);
    if (!model || !model->notify) {
        return;
    }
    if (changed) {
        notify_parent(hwnd, LBN_SELCHANGE);
    }
    // The LBN_SELCHANGE handler may close the window, so it is checked before the second notice. A
    // double click is reported even when no mark changed.
    if (doubleClick && IsWindow(hwnd)) {
        notify_parent(hwnd, LBN_DBLCLK);
    }
}

void listbox_user_scroll_left(HWND hwnd, int left) {
    ListBoxModel* model = listbox_model(hwnd);
    if (!model) {
        return;
    }
    left = std::clamp(left, 0, std::max(0, model->horizontalExtent - listbox_view_area(hwnd, *model).width));
    if (left != model->left) {
        model->left = left;
        invalidate(hwnd);
    }
}
