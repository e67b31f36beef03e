// What the user's keys, modified clicks and the right button do to a list box.
#include <algorithm>
#include <vector>

#include "platform/core/controls/control_common.h"
#include "platform/core/controls/controls.h"
#include "platform/core/controls/listbox_view.h"
#include "platform/core/user.h"

namespace {

bool moves_caret(UINT key) {
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME ||
           key == VK_END;
}

// Where a moving key takes the focus item of a list that has items.
int moved_caret(HWND hwnd, const ListBoxModel& model, UINT key) {
    const int last = model.items.count() - 1;
    const int page = listbox_page_rows(hwnd, model);
    int target;
    switch (key) {
        case VK_UP:
            target = model.caret - 1;
            break;
        case VK_DOWN:
            target = model.caret + 1;
            break;
        case VK_PRIOR:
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
    return std::clamp(target, 0, last);
}

// A Shift range marks the items from the anchor to `end` and drops what the previous range from
// the same anchor marked beyond it; marks outside both ranges stay, so a range never wipes
// entries the user toggled one by one.
std::vector<int> select_range(ListBoxModel& model, int end) {
    const auto within = [](int i, int a, int b) { return i >= std::min(a, b) && i <= std::max(a, b); };
    std::vector<int> changed;
    for (int i = 0; i < model.items.count(); ++i) {
        const bool wanted = within(i, model.anchor, end);
        const bool dropped = model.rangeEnd >= 0 && within(i, model.anchor, model.rangeEnd) && !wanted;
        if ((wanted && !model.items[i].selected) || (dropped && model.items[i].selected)) {
            model.items[i].selected = wanted;
            changed.push_back(i);
        }
    }
    model.rangeEnd = end;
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
    if (!shift || ctrl || !model || !model->multipleSelection) {
        listbox_user_click(hwnd, index, false);
        return;
    }
    if (!model->items.contains(index) || !takes_user_input(hwnd)) {
        return;
    }
    move_caret(hwnd, index);
    if ((model = listbox_model(hwnd))) {
        show_and_notify(hwnd, select_range(*model, index));
    }
}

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
            model->rangeEnd = -1;
            show_and_notify(hwnd, {model->caret});
        }
        return true;
    }
    const int target = moved_caret(hwnd, *model, key);
    move_caret(hwnd, target);
    if (!(model = listbox_model(hwnd))) {
        return true;
    }
    // In a multiple selection list a move only carries the focus; Space or Shift marks.
    if (!model->multipleSelection) {
        show_and_notify(hwnd, model->items.select_only(target));
    } else if (shift && !ctrl) {
        show_and_notify(hwnd, select_range(*model, target));
    }
    return true;
}

void listbox_user_context_click(HWND hwnd, int index, int screenX, int screenY) {
    const ListBoxModel* model = listbox_model(hwnd);
    if (!model || !model->items.contains(index) || !takes_user_input(hwnd)) {
        return;
    }
    move_caret(hwnd, index);
    if (IsWindow(hwnd)) {
        SendMessage(GetParent(hwnd), WM_CONTEXTMENU, static_cast<WPARAM>(index_from_handle(hwnd)),
                    MAKELPARAM(static_cast<WORD>(screenX), static_cast<WORD>(screenY)));
    }
}
