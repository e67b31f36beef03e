/*
 * Carries the model's state onto FLTK widgets. sync_child_widget works out the box, the visibility
 * and the enabled state that the model asks for and touches the widget only where it differs, so a
 * repeated sync with no change causes no redraw.
 */
#include "platform/fltk/view.h"

#include "platform/fltk/x11.h"

#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>

#include <algorithm>

#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/geometry.h"
#include "platform/gdi/gdi_window.h"

namespace {

// Climbs from the window through its WS_CHILD ancestors; the first window that is not a child ends
// the walk and its own WS_VISIBLE is not consulted. A handle without a window counts as shown.
bool shown_in_top_level(HWND hwnd) {
    for (const Window* window = find_window(hwnd); window && (window->style & WS_CHILD);
         window = find_window(window->parent)) {
        if (!(window->style & WS_VISIBLE)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void WindowView::store_painted() {
    gdi_clear_recorded_ops(hwnd_);
}

void sync_child_widget(Fl_Widget& widget, HWND hwnd, int maxHeight, int neededWidth) {
    Box box = child_box(hwnd);
    if (maxHeight > 0) {
        box.h = std::min(box.h, maxHeight);
    }
    // Widening stops at the free room: a box 50 wide that needs 80 with 20 free becomes 70.
    if (neededWidth > box.w) {
        box.w = std::min(neededWidth, box.w + room_to_right(hwnd));
    }
    if (widget.x() != box.x || widget.y() != box.y || widget.w() != box.w || widget.h() != box.h) {
        // What the widget covered before shows what is behind it again.
        if (Fl_Window* window = widget.window()) {
            // This has to come before resize, while the widget still reports its old place.
            window->damage(FL_DAMAGE_ALL, widget.x(), widget.y(), widget.w(), widget.h());
        }
        widget.resize(box.x, box.y, box.w, box.h);
        widget.redraw();
    }
    const bool visible = shown_in_top_level(hwnd);
    if (visible && !widget.visible()) {
        widget.show();
    } else if (!visible && widget.visible()) {
        widget.hide();
    }
    const bool enabled = IsWindowEnabled(hwnd);
    if (enabled && !widget.active()) {
        widget.activate();
    } else if (!enabled && widget.active()) {
        widget.deactivate();
    }
}

void use_dialog_font(Fl_Widget& widget) {
    const DisplayFont font = dialog_font();
    widget.labelfont(font.face);
    widget.labelsize(font.size);
    if (Fl_Input_* input = dynamic_cast<Fl_Input_*>(&widget)) {
        input->textfont(font.face);
        input->textsize(font.size);
    }
}
