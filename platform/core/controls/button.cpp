// Buttons: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons. The kind
// is read from the style each time, since BM_SETSTYLE changes it (the dialog manager moves the
// default push button that way).
#include <algorithm>
#include <memory>

#include "platform/core/controls/control_common.h"
#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/user.h"

namespace {

ButtonModel* button_model(HWND hwnd) {
    return control_model<ButtonModel>(hwnd);
}

// A handle without a window reads as a push button, the kind with no check state and no automatic
// click action.
DWORD button_kind(HWND hwnd) {
    const Window* window = find_window(hwnd);
    return window ? (window->style & BS_TYPEMASK) : BS_PUSHBUTTON;
}

// The highest check state of each kind; push buttons, group boxes and owner-drawn buttons have none.
int highest_check(DWORD kind) {
    switch (kind) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return BST_CHECKED;
        case BS_3STATE:
        case BS_AUTO3STATE:
            // 2 is the indeterminate state, one above BST_CHECKED.
            return 2;
        default:
            return BST_UNCHECKED;
    }
}

// Cuts the request to the kind's highest state: 2 stores 1 on a check box and 0 on a push button.
// The minimum is taken on the unsigned WPARAM, so a -1 arrives as a huge value and is cut too, not
// stored as a negative state.
void set_check(HWND hwnd, ButtonModel& model, WPARAM requested) {
    const int check = static_cast<int>(std::min<WPARAM>(requested, highest_check(button_kind(hwnd))));
    if (check == model.check) {
        return;
    }
    model.check = check;
    invalidate(hwnd);
}

// `dc` is null when the caller has none yet; draw_item_now then puts its own DC into its copy of
// the struct.
DRAWITEMSTRUCT describe_button(HWND hwnd, const ButtonModel& model, UINT action, HDC dc) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = (model.pushed ? ODS_SELECTED : 0) | (model.focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = dc;
    GetClientRect(hwnd, &item.rcItem);
    return item;
}

// An owner-drawn button is drawn again at once for the change; others are repainted later.
void show_change(HWND hwnd, UINT action) {
    const ButtonModel* model = button_model(hwnd);
    if (!model) {
        return;
    }
    if (button_kind(hwnd) != BS_OWNERDRAW) {
        invalidate(hwnd);
    } else if (IsWindowVisible(hwnd)) {
        draw_item_now(hwnd, describe_button(hwnd, *model, action, nullptr));
    }
}

void set_pushed(HWND hwnd, bool pushed) {
    ButtonModel* model = button_model(hwnd);
    if (!model || model->pushed == pushed) {
        return;
    }
    // The model has to change before show_change, which builds the item state sent to the parent
    // from it. Setting the same state again returns above, so the parent gets one ODA_SELECT per
    // real change.
    model->pushed = pushed;
    show_change(hwnd, ODA_SELECT);
}

LRESULT set_focused(HWND hwnd, bool focused, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonModel* model = button_model(hwnd);
    if (model && model->focused != focused) {
        model->focused = focused;
        show_change(hwnd, ODA_FOCUS);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT get_state(const ButtonModel& model) {
    return model.check | (model.pushed ? BST_PUSHED : 0) | (model.focused ? BST_FOCUS : 0);
}

LRESULT set_style(HWND hwnd, WPARAM style, LPARAM redraw) {
    Window* window = find_window(hwnd);
    if (!window) {
        return 0;
    }
    // Only the low word, which holds the button's own bits, is replaced. WS_VISIBLE, WS_GROUP and
    // the other window bits in the high word survive: 0x50010001 with a new style of 0 becomes
    // 0x50010000.
    window->style = (window->style & 0xFFFF0000) | LOWORD(style);
    if (redraw) {
        invalidate(hwnd);
    }
    return 0;
}

void paint_button(HWND hwnd) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run for every kind, even where nothing is drawn between them,
    // because they validate the window; without them WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &paint);
    const ButtonModel* model = button_model(hwnd);
    if (model && button_kind(hwnd) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item = describe_button(hwnd, *model, ODA_DRAWENTIRE, dc);
        send_draw_item(hwnd, item);
    }
    EndPaint(hwnd, &paint);
}

// A group runs from a sibling marked WS_GROUP up to the next one so marked.
std::vector<HWND> group_of(HWND hwnd) {
    // With siblings A (marked), B, C and D (marked), asking for B walks back to A and forward to
    // D, and gives A, B, C. A button without a parent, or not listed by it, is a group of its own.
    const Window* window = find_window(hwnd);
    const Window* parent = window ? find_window(window->parent) : nullptr;
    if (!parent) {
        return {hwnd};
    }
    const std::vector<HWND>& siblings = parent->children;
    auto marked = [](HWND sibling) {
        const Window* w = find_window(sibling);
        return w && (w->style & WS_GROUP);
    };
    const auto self = std::find(siblings.begin(), siblings.end(), hwnd);
    if (self == siblings.end()) {
        return {hwnd};
    }
    auto first = self;
    while (first != siblings.begin() && !marked(*first)) {
        --first;
    }
    // Starts past the button itself, so that its own WS_GROUP mark opens the group and does not
    // end it.
    auto last = self + 1;
    while (last != siblings.end() && !marked(*last)) {
        ++last;
    }
    // A copy, so the caller can send messages while looping even if a handler changes the parent's
    // list of children.
    return std::vector<HWND>(first, last);
}

void check_radio_in_group(HWND hwnd) {
    for (HWND sibling : group_of(hwnd)) {
        // A group may hold other controls as well; only auto radio buttons are touched.
        if (button_model(sibling) && button_kind(sibling) == BS_AUTORADIOBUTTON) {
            SendMessage(sibling, BM_SETCHECK, sibling == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

// Needs a button that still has its model; button_user_press checks this just before the call.
void apply_click(HWND hwnd) {
    ButtonModel* model = button_model(hwnd);
    switch (button_kind(hwnd)) {
        case BS_AUTOCHECKBOX:
            set_check(hwnd, *model, model->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            // Steps through 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0.
            set_check(hwnd, *model, static_cast<WPARAM>((model->check + 1) % 3));
            break;
        case BS_AUTORADIOBUTTON:
            check_radio_in_group(hwnd);
            break;
        // The kinds that are not automatic keep their check state; the parent gets BN_CLICKED and
        // may set it.
        default:
            break;
    }
}

}  // namespace

LRESULT button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Window* window = find_window(hwnd);
        if (!window) {
            return -1;
        }
        window->control = std::make_unique<ButtonModel>();
        return 0;
    }
    // Messages that arrive before WM_CREATE has made the model get the default handling.
    ButtonModel* model = button_model(hwnd);
    if (!model) {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case BM_GETCHECK:
            return model->check;
        case BM_SETCHECK:
            set_check(hwnd, *model, wParam);
            return 0;
        case BM_GETSTATE:
            return get_state(*model);
        case BM_SETSTATE:
            set_pushed(hwnd, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            return set_style(hwnd, wParam, lParam);
        case WM_PAINT:
            paint_button(hwnd);
            return 0;
        case WM_SETFOCUS:
            return set_focused(hwnd, true, message, wParam, lParam);
        case WM_KILLFOCUS:
            return set_focused(hwnd, false, message, wParam, lParam);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void button_user_press(HWND hwnd, bool down) {
    const ButtonModel* model = button_model(hwnd);
    if (!model || button_kind(hwnd) == BS_GROUPBOX || !IsWindowEnabled(hwnd) || model->pushed == down) {
        return;
    }
    if (down) {
        // A clicked push button leaves the focus where it was, as desktop buttons do, so Return
        // still goes to the focused or default button and not to the one clicked last.
        const UINT kind = button_kind(hwnd);
        if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON && GetFocus() != hwnd) {
            SetFocus(hwnd);
        }
        set_pushed(hwnd, true);
        return;
    }
    set_pushed(hwnd, false);
    if (button_model(hwnd)) {
        apply_click(hwnd);
        notify_parent(hwnd, BN_CLICKED);
    }
}

void button_user_click(HWND hwnd) {
    button_user_press(hwnd, true);
    button_user_press(hwnd, false);
}
