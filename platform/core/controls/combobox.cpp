// Combo boxes: a list of texts with one selection, and either an edit part (CBS_SIMPLE,
// CBS_DROPDOWN) or only the selected item's text (CBS_DROPDOWNLIST). Both show their text as the
// window text.
#include <memory>
#include <string>

#include "platform/core/controls/control_common.h"
#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"

namespace {

ComboBoxModel* combobox_model(HWND hwnd) {
    return control_model<ComboBoxModel>(hwnd);
}

// Selecting shows the item's text; no selection shows nothing.
void select_item(HWND hwnd, ComboBoxModel& model, int index) {
    // An index outside the items, such as -1, clears the mark and the text. select_only returns
    // the items whose mark changed, so an empty result needs no repaint. The text is set in either
    // case, which puts the item's text back if the user had typed over it.
    const bool valid = model.items.contains(index);
    if (!model.items.select_only(valid ? index : -1).empty()) {
        invalidate(hwnd);
    }
    set_text_quietly(hwnd, valid ? model.items[index].text : std::string());
}

LRESULT add_string(HWND hwnd, ComboBoxModel& model, LPARAM lParam) {
    if (lParam == 0) {
        return CB_ERR;
    }
    invalidate(hwnd);
    // The result is the place the item got; with CBS_SORT that need not be the end of the list.
    return model.items.add(ListItem{reinterpret_cast<const char*>(lParam)});
}

LRESULT insert_string(HWND hwnd, ComboBoxModel& model, WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) {
        return CB_ERR;
    }
    // Takes the position as given, even in a sorted list. -1 appends; with three items, 0 to 3 are
    // valid and 4 gives CB_ERR.
    const int index = model.items.insert(index_from(wParam), ListItem{reinterpret_cast<const char*>(lParam)});
    if (index < 0) {
        return CB_ERR;
    }
    invalidate(hwnd);
    return index;
}

// The edit part keeps what it shows when its item goes; a drop-down list shows nothing then.
LRESULT delete_string(HWND hwnd, ComboBoxModel& model, WPARAM wParam) {
    const int index = index_from(wParam);
    // Read before the erase, since afterwards the index names the next item or none.
    const bool wasSelected = model.items.contains(index) && model.items[index].selected;
    if (!model.items.erase(index)) {
        return CB_ERR;
    }
    invalidate(hwnd);
    if (wasSelected && !model.hasEdit) {
        set_text_quietly(hwnd, std::string());
    }
    // The count of items left, so 0 after the last one went is a success and not an error.
    return model.items.count();
}

// Empties the shown text too, also in an edit part, unlike deleting a single item.
LRESULT reset_content(HWND hwnd, ComboBoxModel& model) {
    model.items.clear();
    invalidate(hwnd);
    set_text_quietly(hwnd, std::string());
    return 0;
}

LRESULT get_cur_sel(const ComboBoxModel& model) {
    const int selected = model.items.first_selected();
    return selected >= 0 ? selected : CB_ERR;
}

// An index of -1 is the way to clear the selection. It does so and still returns CB_ERR, so a
// caller that clears must not take that result for a failure.
LRESULT set_cur_sel(HWND hwnd, ComboBoxModel& model, WPARAM wParam) {
    const int index = index_from(wParam);
    select_item(hwnd, model, index);
    return model.items.contains(index) ? index : CB_ERR;
}

LRESULT get_lb_text(const ComboBoxModel& model, WPARAM wParam, LPARAM lParam) {
    const int index = index_from(wParam);
    return model.items.contains(index) ? copy_text_out(model.items[index].text, lParam) : CB_ERR;
}

// The length leaves out the terminator: a text of 4 characters gives 4, and the buffer for
// CB_GETLBTEXT needs 5 bytes.
LRESULT get_lb_text_len(const ComboBoxModel& model, WPARAM wParam) {
    const int index = index_from(wParam);
    return model.items.contains(index) ? static_cast<LRESULT>(model.items[index].text.size()) : CB_ERR;
}

LRESULT find_string_exact(const ComboBoxModel& model, WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) {
        return CB_ERR;
    }
    // wParam names the item before the first one searched, and the search wraps round, so that
    // item is tried last. With -1 it starts at the top.
    const int found = model.items.find_exact(index_from(wParam), reinterpret_cast<const char*>(lParam));
    return found >= 0 ? found : CB_ERR;
}

// A prefix that matches nothing leaves the selection as it was.
LRESULT select_string(HWND hwnd, ComboBoxModel& model, WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) {
        return CB_ERR;
    }
    const int found = model.items.find_prefix(index_from(wParam), reinterpret_cast<const char*>(lParam));
    if (found < 0) {
        return CB_ERR;
    }
    // Sends no CBN_SELCHANGE: selections made by message stay silent, and only
    // combobox_user_select notifies the parent.
    select_item(hwnd, model, found);
    return found;
}

LRESULT limit_text(ComboBoxModel& model, WPARAM wParam) {
    if (!model.hasEdit) {
        return CB_ERR;
    }
    // Stored for combobox_user_type to apply later; a longer text already shown is not cut. A
    // request of 0 becomes LARGEST_TEXT_LIMIT.
    model.textLimit = text_limit_from(wParam);
    return TRUE;
}

LRESULT handle_message(HWND hwnd, ComboBoxModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case CB_ADDSTRING:
            return add_string(hwnd, model, lParam);
        case CB_INSERTSTRING:
            return insert_string(hwnd, model, wParam, lParam);
        case CB_DELETESTRING:
            return delete_string(hwnd, model, wParam);
        case CB_RESETCONTENT:
            return reset_content(hwnd, model);
        case CB_GETCOUNT:
            return model.items.count();
        case CB_GETCURSEL:
            return get_cur_sel(model);
        case CB_SETCURSEL:
            return set_cur_sel(hwnd, model, wParam);
        case CB_GETLBTEXT:
            return get_lb_text(model, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return get_lb_text_len(model, wParam);
        case CB_FINDSTRINGEXACT:
            return find_string_exact(model, wParam, lParam);
        case CB_SELECTSTRING:
            return select_string(hwnd, model, wParam, lParam);
        case CB_LIMITTEXT:
            return limit_text(model, wParam);
        case WM_SETTEXT:
            // Only an edit part can be given a text; a drop-down list shows its selection.
            return model.hasEdit ? DefWindowProc(hwnd, message, wParam, lParam) : CB_ERR;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT combobox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Window* window = find_window(hwnd);
        if (!window) {
            return -1;
        }
        // The model takes what it needs from the style here, once: hasEdit is const, so a later
        // change of the style does not add or remove the edit part.
        window->control = std::make_unique<ComboBoxModel>(window->style);
        // A drop-down list starts with nothing selected, so it shows no text.
        if (!control_model<ComboBoxModel>(hwnd)->hasEdit) {
            window->text.clear();
        }
        return 0;
    }
    ComboBoxModel* model = combobox_model(hwnd);
    return model ? handle_message(hwnd, *model, message, wParam, lParam)
                 : DefWindowProc(hwnd, message, wParam, lParam);
}

void combobox_user_select(HWND hwnd, int index) {
    ComboBoxModel* model = combobox_model(hwnd);
    if (!model || !model->items.contains(index) || !IsWindowEnabled(hwnd)) {
        return;
    }
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
    }
    // SetFocus sends messages, and their handlers may destroy the window, so the earlier pointer
    // can't be relied on.
    if ((model = combobox_model(hwnd)) == nullptr) {
        return;
    }
    // select_item tests the index again, which matters if a focus handler shortened the list. The
    // selection is in place before CBN_SELCHANGE, so the parent can read it with CB_GETCURSEL.
    select_item(hwnd, *model, index);
    notify_parent(hwnd, CBN_SELCHANGE);
}

void combobox_user_type(HWND hwnd, const char* text) {
    const ComboBoxModel* model = combobox_model(hwnd);
    if (!model || !model->hasEdit || !IsWindowEnabled(hwnd)) {
        return;
    }
    const std::string typed = typed_text(text, model->textLimit);
    // Needs no null test: the model is held by the window, so finding one means the window exists.
    const Window* window = find_window(hwnd);
    if (window->text == typed) {
        return;
    }
    // Bypasses WM_SETTEXT, so that the parent hears of the change only through the CBN_EDITCHANGE
    // below.
    set_text_quietly(hwnd, typed);
    notify_parent(hwnd, CBN_EDITCHANGE);
}
