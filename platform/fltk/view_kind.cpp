/*
 * Chooses the view kind from the window's present class, procedure and style. The tests run from
 * general to specific: not a child, not a system class, then the class name, and last the style
 * bits or procedure that split one class into several kinds. A system class with no case of its
 * own falls back to Painted.
 */
#include "platform/fltk/view_kind.h"

#include <string>

#include "platform/core/window_internal.h"
#include "platform/kernel/letter_case.h"

namespace {

bool named(const Window& window, const char* name) {
    return equal_ignoring_case(window.windowClass->name, name);
}

ViewKind button_kind(DWORD style) {
    // The button type is a number in the masked bits, not a set of flags, so it is compared whole;
    // plain and default push buttons reach the default case.
    switch (style & BS_TYPEMASK) {
        case BS_OWNERDRAW:
            return ViewKind::PaintedButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return ViewKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ViewKind::RadioButton;
        case BS_GROUPBOX:
            return ViewKind::GroupBox;
        default:
            return ViewKind::PushButton;
    }
}

ViewKind static_kind(const Window& window) {
    // A procedure other than the class's own means that the program took the static over, so this
    // test comes before the style is read.
    if (window.proc != window.windowClass->proc) {
        return ViewKind::Painted;
    }
    const DWORD type = window.style & 0x1F;
    if (type == SS_ICON) {
        return ViewKind::StaticIcon;
    }
    // The rectangle and frame types are consecutive numbers, which lets one range test cover all
    // of them.
    if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
        return ViewKind::StaticFrame;
    }
    return ViewKind::StaticText;
}

}  // namespace

ViewKind view_kind_of(HWND hwnd) {
    const Window* window = find_window(hwnd);
    if (!window || !(window->style & WS_CHILD)) {
        return ViewKind::TopLevel;
    }
    if (!window->windowClass->system) {
        return ViewKind::Painted;
    }
    if (named(*window, "BUTTON")) {
        return button_kind(window->style);
    }
    if (named(*window, "EDIT")) {
        return ViewKind::Edit;
    }
    if (named(*window, "STATIC")) {
        return static_kind(*window);
    }
    if (named(*window, "LISTBOX")) {
        return (window->style & LBS_OWNERDRAWFIXED) ? ViewKind::PaintedList : ViewKind::ListBox;
    }
    if (named(*window, "COMBOBOX")) {
        // CBS_DROPDOWNLIST is 3 and shares a bit with CBS_DROPDOWN, which is 2. A test for
        // non-zero would take both, so the masked value must equal 3.
        return (window->style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST ? ViewKind::DropDownList
                                                                      : ViewKind::ComboBox;
    }
    if (named(*window, "SCROLLBAR")) {
        return ViewKind::SpinArrows;
    }
    return ViewKind::Painted;
}
