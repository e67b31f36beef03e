// What the user's keys and modified clicks do to a list box's marks.
#include <algorithm>
#include <vector>

#include "platform/core/controls/control_common.h"
#include "platform/core/controls/controls.h"
#include "platform/core/controls/listbox_view.h"
#include "platform/core/user.h"

namespace {

int page_rows(HWND hwnd, const ListBoxModel& model) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, (client.bottom - client.top) / std::max(1, model.itemHeight));
}

bool moves_caret(UINT key) {
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
           key == VK_END;
}

// Where a moving key takes the focus item of a list that has items.
int moved_caret(HWND hwnd, const ListBoxModel& model, UINT key) {
    const int last = model.items.count() - 1;
    const int page = page_rows(hwnd, model);
    int target;
    switch (key) {
        case VK_UP:
            target = model.caret - 1;
            break;
        case VK_DOWN:
            target = model.caret + 1;
            break;
        case VK_PRIOR:
            // A page step is one row less than a page, so one row stays in common: with five rows
            // and the focus at 12, page up goes to 8 and page down to 16.
            target = model.caret - page + 1;
            break;
        case VK_NEXT:
            target = model.caret + page - 1;
            break;
        case VK_HOME:
            target = 0;
            break;
        default:  // VK_END
            target = last;
            break;
    }
    // The clamp needs at least one item, or its upper bound would be -1; listbox_user_key returns
    // before this for an empty list.
    return std::clamp(target, 0, last);
}

// Marks exactly the items from `first` to `last` (either order); the indices whose mark changed.
std::vector<int> select_range(ListBoxModel& model, int first, int last) {
    const int low = std::min(first, last);
    const int high = std::max(first, last);
    std::vector<int> changed;
    // The walk covers the whole list, not just the range, so that marks outside it are cleared:
    // when a range from 2 to 6 shrinks to 2 to 4, items 5 and 6 are reported as changed.
    for (int i = 0; i < model.items.count(); ++i) {
        const bool wanted = i >= low && i <= high;
        if (model.items[i].selected != wanted) {
            model.items[i].selected = wanted;
            changed.push_back(i);
        }
    }
    return changed;
}

void show_and_notify(HWND hwnd, const std::vector<int>& changed) {
    show_selection_changes(hwnd, changed);
    const ListBoxModel* model = listbox_model(hwnd);
    if (model && model->notify && !changed.empty()) {
        notify_parent(hwnd, LBN_SELCHANGE);
    }
}

// More than a test: it also takes the focus. That sends messages which may destroy the list, so
// callers must fetch the model again after a true result.
bool takes_user_input(HWND hwnd) {
    const ListBoxModel* model = listbox_model(hwnd);
    if (!model || !IsWindowEnabled(hwnd)) {
        return false;
    }
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
    }
    return listbox_model(hwnd) != nullptr;
}

}  // namespace

void listbox_user_modified_click(HWND hwnd, int index, bool shift, bool ctrl) {
    ListBoxModel* model = listbox_model(hwnd);
    // Only Shift without Ctrl in a multiple selection list marks a range; every other click is
    // handled as a plain one.
    if (!shift || ctrl || !model || !model->multipleSelection) {
        listbox_user_click(hwnd, index, false);
        return;
    }
    if (!model->items.contains(index) || !takes_user_input(hwnd)) {
        return;
    }
    model = listbox_model(hwnd);
    move_caret(hwnd, index);
    // The anchor is left where it was, so a further Shift click spans a new range from the same
    // item.
    show_and_notify(hwnd, select_range(*model, model->anchor, index));
}

// True means the key belongs to the list, even if the list is disabled or empty or nothing
// changed; false leaves the key to the caller.
bool listbox_user_key(HWND hwnd, UINT key, bool shift, bool ctrl) {
    ListBoxModel* model = listbox_model(hwnd);
    if (!model || (key != VK_SPACE && !moves_caret(key))) {
        return false;
    }
    if (!takes_user_input(hwnd) || !(model = listbox_model(hwnd)) || model->items.count() == 0) {
        return true;
    }
    if (key == VK_SPACE) {
        if (model->multipleSelection) {
            model->items[model->caret].selected = !model->items[model->caret].selected;
            model->anchor = model->caret;
            show_and_notify(hwnd, {model->caret});
        }
        return true;
    }
    const int target = moved_caret(hwnd, *model, key);
    move_caret(hwnd, target);
    if (!(model = listbox_model(hwnd))) {
        return true;
    }
    // With Ctrl only the focus item moves. Marks and anchor stay, so Space can then toggle items
    // that are not next to each other.
    if (ctrl && model->multipleSelection) {
        return true;
    }
    // Without Shift the anchor follows the focus item and the range is that one item. With Shift
    // it stays: from anchor 3, moving to 5 marks 3 to 5.
    if (!shift || !model->multipleSelection) {
        model->anchor = target;
    }
    show_and_notify(hwnd, select_range(*model, model->anchor, target));
    return true;
}
