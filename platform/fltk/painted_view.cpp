/*
 * Shows controls that the core paints itself, and passes the user's mouse and keys back to it.
 * Painted output is collected by store_painted and replayed by draw from the window's surface and
 * the stored texts; sync only places the widget and its scroll bars. Input goes the other way:
 * handle picks the button or the list rules by kind, and these post actions to the model without
 * changing what is shown. Scroll bar positions are read back from the model on sync, unless user
 * input is still pending.
 */
#include "platform/fltk/painted_view.h"

#include "platform/fltk/x11.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/core/controls/control_models.h"
#include "platform/core/controls/controls.h"
#include "platform/core/controls/listbox_view.h"
#include "platform/core/user.h"
#include "platform/fltk/control_views.h"
#include "platform/fltk/geometry.h"
#include "platform/fltk/keys.h"
#include "platform/fltk/store_drawing.h"
#include "platform/fltk/top_view.h"
#include "platform/fltk/user_input.h"
#include "platform/gdi/gdi_window.h"

namespace {

constexpr int WHEEL_ROWS = 3;
constexpr int WHEEL_COLUMNS = 24;  // pixels, about three characters

const ListBoxModel* list_model(HWND hwnd) {
    return control_model<ListBoxModel>(hwnd);
}

void post_top_index(HWND list, int top) {
    post_user_action(list, [list, top] { SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0); });
}

}  // namespace

// The keys a list takes go to its model; the others (Delete, Tab, letters) pass on to the window.
bool post_list_key(HWND list) {
    const UINT key = virtual_key(Fl::event_key());
    // Only these keys are used up; the caller returns 0 for the rest, which lets FLTK offer them
    // elsewhere.
    const bool taken = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                       key == VK_HOME || key == VK_END || key == VK_SPACE;
    if (taken) {
        // Read now and carried along, since the user may have let go of Shift or Ctrl by the time
        // the action runs.
        const bool shift = shift_held();
        const bool ctrl = ctrl_held();
        post_user_action(list, [list, key, shift, ctrl] { listbox_user_key(list, key, shift, ctrl); });
    }
    return taken;
}

namespace {

void scrolled(Fl_Widget* bar, void* data) {
    post_top_index(static_cast<PaintedView*>(data)->hwnd(), static_cast<Fl_Scrollbar*>(bar)->value());
}

void post_left(HWND list, int left) {
    post_user_action(list, [list, left] { listbox_user_scroll_left(list, left); });
}

void scrolled_sideways(Fl_Widget* bar, void* data) {
    post_left(static_cast<PaintedView*>(data)->hwnd(), static_cast<Fl_Scrollbar*>(bar)->value());
}

Fl_Scrollbar* make_scrollbar(Fl_Group& group, uchar direction, Fl_Callback* callback) {
    const int thickness = GetSystemMetrics(SM_CXVSCROLL);
    // The group deletes its children, so the bar belongs to the view once added and the view's
    // pointers to it must not be deleted.
    auto* bar = new Fl_Scrollbar(0, 0, thickness, thickness);
    bar->type(direction);
    bar->callback(callback, &group);
    // Hidden until sync_scrollbars finds that the rows or the extent do not fit.
    bar->hide();
    group.add(bar);
    return bar;
}

}  // namespace

// end() is needed because a new Fl_Group makes itself current, and widgets created next would land
// in it. Without a resizable the bars are not scaled with the group; sync places them. The scroll
// bar styles are read only here, so a bar missing now never appears later. The last call picks up
// what was painted before the view existed.
PaintedView::PaintedView(HWND hwnd, ViewKind kind) : Fl_Group(0, 0, 1, 1), WindowView(hwnd, kind) {
    end();
    box(FL_NO_BOX);
    resizable(nullptr);
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    if (kind == ViewKind::PaintedList && (style & WS_VSCROLL)) {
        scrollbar_ = make_scrollbar(*this, FL_VERTICAL, scrolled);
    }
    if (kind == ViewKind::PaintedList && (style & WS_HSCROLL)) {
        hscrollbar_ = make_scrollbar(*this, FL_HORIZONTAL, scrolled_sideways);
    }
    store_painted();
}

void PaintedView::sync() {
    sync_child_widget(*this, hwnd());
    if (scrollbar_ || hscrollbar_) {
        sync_scrollbars();
    }
}

// The bars take the right and bottom edges of the list, where the model leaves no rows, and show
// when the model says the rows or the extent do not fit.
void PaintedView::sync_scrollbars() {
    const ListBoxModel* model = list_model(hwnd());
    if (!model) {
        return;
    }
    const ListBoxViewArea area = listbox_view_area(hwnd(), *model);
    const bool vertical = scrollbar_ && area.vertical;
    const bool horizontal = hscrollbar_ && area.horizontal;
    const bool pending = user_input_pending(hwnd());
    const Box client = child_client_box(hwnd());
    if (vertical) {
        // The bar fills what the rows leave free: a client area 100 wide at x 10 with an area
        // width of 84 puts it at x 94, 16 wide.
        scrollbar_->resize(client.x + area.width, client.y, client.w - area.width, area.height);
        // A posted scroll has not reached the model yet, and setting its old position would make
        // the thumb jump back under the user's hand.
        if (!pending) {
            // Position, visible rows, first row, total. With 20 items and 8 rows to a page the bar
            // runs from 0 to 12.
            scrollbar_->value(model->top, listbox_page_rows(hwnd(), *model), 0, model->items.count());
        }
        scrollbar_->linesize(1);
        scrollbar_->show();
        scrollbar_->redraw();
    } else if (scrollbar_) {
        scrollbar_->hide();
    }
    if (horizontal) {
        hscrollbar_->resize(client.x, client.y + area.height, area.width, client.h - area.height);
        if (!pending) {
            hscrollbar_->value(model->left, area.width, 0, model->horizontalExtent);
        }
        hscrollbar_->linesize(WHEEL_COLUMNS);
        hscrollbar_->show();
        hscrollbar_->redraw();
    } else if (hscrollbar_) {
        hscrollbar_->hide();
    }
}

bool PaintedView::on_scrollbar() const {
    for (Fl_Scrollbar* bar : {scrollbar_, hscrollbar_}) {
        // A hidden bar keeps its last box, so a click there must count as one on the list.
        if (bar && bar->visible() && Fl::event_inside(bar)) {
            return true;
        }
    }
    return false;
}

void PaintedView::store_painted() {
    texts_.take(gdi_recorded_ops(hwnd()));
    // Cleared once taken, so the next call gets only what was recorded since.
    gdi_clear_recorded_ops(hwnd());
    redraw();
}

void PaintedView::draw() {
    const Box client = child_client_box(hwnd());
    // A client area smaller than the widget means that the control has a border, which is drawn
    // here as a black line.
    if (client.w != w() || client.h != h()) {
        fl_rect(x(), y(), w(), h(), FL_BLACK);
    }
    draw_store(gdi_window_surface(hwnd()), texts_, client);
    // When both bars show, the corner where they meet belongs to neither and would keep whatever
    // was drawn there.
    if (scrollbar_ && hscrollbar_ && scrollbar_->visible() && hscrollbar_->visible()) {
        fl_rectf(scrollbar_->x(), hscrollbar_->y(), scrollbar_->w(), hscrollbar_->h(), FL_BACKGROUND_COLOR);
    }
    draw_children();
}

int PaintedView::handle(int event) {
    switch (kind()) {
        case ViewKind::PaintedButton:
            return handle_button(event);
        case ViewKind::PaintedList:
            return handle_list(event);
        default:
            return Fl_Group::handle(event);
    }
}

// A release outside the button lets it up without a click, as a press that slides off does.
int PaintedView::handle_button(int event) {
    HWND button = hwnd();
    switch (event) {
        case FL_PUSH:
            // Only the left button presses. Returning 1 for it makes FLTK send the drag and
            // release that follow here, even from outside the widget.
            if (Fl::event_button() != FL_LEFT_MOUSE) {
                return 0;
            }
            post_user_action(button, [button] { button_user_press(button, true); });
            return 1;
        case FL_DRAG:
            return 1;
        case FL_RELEASE:
            if (Fl::event_inside(this)) {
                post_user_action(button, [button] { button_user_press(button, false); });
            } else {
                post_user_action(button, [button] { SendMessage(button, BM_SETSTATE, FALSE, 0); });
            }
            return 1;
        default:
            return Fl_Group::handle(event);
    }
}

int PaintedView::handle_list(int event) {
    // Bars come first: the row arithmetic below would take a press on them for a click on an item.
    if ((event == FL_PUSH || event == FL_DRAG || event == FL_RELEASE) && on_scrollbar()) {
        return Fl_Group::handle(event);
    }
    const ListBoxModel* model = list_model(hwnd());
    if (!model) {
        return 0;
    }
    HWND list = hwnd();
    switch (event) {
        case FL_PUSH: {
            // Pastes the primary selection through the top-level window, as X11 users expect of
            // the middle button, and leaves the list's selection and focus alone.
            if (Fl::event_button() == FL_MIDDLE_MOUSE) {
                if (auto* top = dynamic_cast<TopWindow*>(window())) {
                    top->paste_primary();
                }
                return 1;
            }
            // Both positions count from the FLTK window. A press at y 75 in a list starting at 40
            // with rows of 16 is row 2, and with a top of 10 that is item 12. The lower bound of 1
            // prevents a division by zero.
            const int row = (Fl::event_y() - child_client_box(list).y) / std::max(1, model->itemHeight);
            const int index = model->top + row;
            if (Fl::event_button() == FL_RIGHT_MOUSE) {
                // Taken as screen coordinates, the kind a popup menu is placed by, and read before
                // the action is posted because the pointer may move on.
                const int screenX = Fl::event_x_root();
                const int screenY = Fl::event_y_root();
                take_focus();
                post_user_action(list, [list, index, screenX, screenY] {
                    listbox_user_context_click(list, index, screenX, screenY);
                });
                return 1;
            }
            if (Fl::event_button() != FL_LEFT_MOUSE) {
                return 0;
            }
            const bool doubleClick = Fl::event_clicks() > 0;
            const bool shift = shift_held();
            const bool ctrl = ctrl_held();
            take_focus();
            post_user_action(list, [list, index, doubleClick, shift, ctrl] {
                if (shift || ctrl) {
                    listbox_user_modified_click(list, index, shift, ctrl);
                } else {
                    listbox_user_click(list, index, doubleClick);
                }
            });
            return 1;
        }
        // Accepting the focus is what brings keyboard events to the list.
        case FL_FOCUS:
        case FL_UNFOCUS:
            return 1;
        case FL_KEYBOARD:
            return post_list_key(list) ? 1 : 0;
        case FL_DRAG:
        case FL_RELEASE:
            return 1;
        case FL_MOUSEWHEEL: {
            // Sideways movement is handled first and alone: a dx of 2 scrolls 48 pixels.
            if (Fl::event_dx() != 0) {
                post_left(list, model->left + WHEEL_COLUMNS * Fl::event_dx());
                return 1;
            }
            // The list takes only indices of items as its top.
            const int last = std::max(model->items.count() - 1, 0);
            // With a top of 1, one notch up asks for -2 and is held at 0. An empty list has 0 as
            // both bounds.
            post_top_index(list, std::clamp(model->top + WHEEL_ROWS * Fl::event_dy(), 0, last));
            return 1;
        }
        default:
            return Fl_Group::handle(event);
    }
}
